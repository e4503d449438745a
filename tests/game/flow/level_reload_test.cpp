// The designer's edit loop: with the game running in a window, a changed level file and F5
// show the change; a broken file keeps the last good level on screen and says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/ui/rect.h"
#include "game/character/player_body.h"
#include "game/flow/level_reload_key.h"
#include "tests/game/window/window_game.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kLevel = "levels/01_walk.json";

// The shipped assets copied to a scratch folder, so that the test can edit a level.
struct ScratchAssets {
    ScratchAssets() {
        dir = fs::temp_directory_path() / ("ragdoll_reload_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(TEST_ASSETS_DIR, dir, fs::copy_options::recursive);
    }
    ~ScratchAssets() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    engine::Json read(const std::string& path) const {
        std::ifstream in(dir / path);
        return engine::Json::parse(in, nullptr, true, /*ignore_comments=*/true);
    }
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(dir / path, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path dir;
};

// A magenta block over the spawn place, where the camera looks at the start.
std::string withMarker(engine::Json level) {
    engine::Json born;
    for (const auto& c : level["children"]) {
        if (c.value("name", "") == "BornPlace") born = c["transform"]["position"];
    }
    EXPECT_TRUE(born.is_array()) << "the level has no BornPlace";
    const float x = born[0].get<float>(), z = born[2].get<float>();
    level["children"].push_back(
        {{"name", "ReloadMarker"},
         {"transform", {{"position", {x, 1.5, z}}, {"scale", {2.5, 2.5, 2.5}}}},
         {"components",
          {{{"type", "MeshFilter"}, {"fields", {{"primitive", "Box"}}}},
           {{"type", "MeshRenderer"}, {"fields", {{"materials", {"materials/marker.json"}}}}}}}});
    return level.dump(1);
}

// Share of the picture in the marker's colour.
double markerShare(const engine::Image& shot) {
    if (shot.empty()) return 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
        n += shot.pixels[i] > 200 && shot.pixels[i + 1] < 60 && shot.pixels[i + 2] > 200;
    }
    return static_cast<double>(n) / static_cast<double>(shot.pixels.size() / 4);
}

void pressF5(windowtest::WindowGame& game) {
    game.push(
        {engine::InputEvent::keyDown(engine::Key::F5), engine::InputEvent::keyUp(engine::Key::F5)});
    game.frames(10);
}

TEST(LevelReloadWindow, F5ShowsTheEditedLevelAndABrokenFileKeepsTheLastGoodOne) {
    windowtest::WindowGame game(0);
    if (!game.unavailable().empty()) GTEST_SKIP() << game.unavailable();
    play::LevelReloadKey* key = play::LevelReloadKey::Install(game.rt());
    // From here on the game reads its files from the copy, which the designer edits.
    ScratchAssets assets;
    assets.write("materials/marker.json",
                 R"({"name": "Marker", "shader": "Unlit", "color": "#FF00FF"})");
    game.rt().system<engine::Assets>().setRoot(assets.dir);
    engine::ScopedLogCapture log;
    game.frames(20);
    EXPECT_EQ(markerShare(game.picture()), 0) << "nothing magenta before the edit";

    assets.write(kLevel, withMarker(assets.read(kLevel)));
    pressF5(game);
    EXPECT_TRUE(key->last().rebuilt) << testing::PrintToString(key->last().errors);
    EXPECT_GT(markerShare(game.picture()), 0.01) << "the edited level is drawn";
    EXPECT_EQ(game.rt().findAll<PlayerBody>().size(), 1u) << "the old build's player is gone";
    ASSERT_FALSE(key->shownLines().empty());
    EXPECT_EQ(key->shownLines().front(), std::string("Reloaded ") + kLevel);

    assets.write(kLevel, R"({"name": "Level_Walk", "children": [)");
    pressF5(game);
    EXPECT_FALSE(key->last().rebuilt);
    const std::vector<std::string> shown = key->shownLines();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().rfind(std::string(kLevel) + ": /: malformed JSON", 0), 0u)
        << shown.front();
    EXPECT_EQ(shown.back(), "Kept the last good version of the level");
    EXPECT_TRUE(log->contains(std::string(kLevel) + ": /: malformed JSON")) << "and in the log";
    engine::SceneObject* line = game.rt().find("ReloadLine0");
    ASSERT_TRUE(line);
    const engine::ui::Box at = line->getComponent<engine::ui::Rect>()->screenBox();
    const float h = static_cast<float>(game.rt().screen().height);
    EXPECT_GT(
        windowtest::InkIn(game.picture(), {{at.min.x, h - at.max.y}, {at.max.x, h - at.min.y}}), 50)
        << "the error is drawn at the top of the screen";
    EXPECT_GT(markerShare(game.picture()), 0.01) << "the last good version stays";
}

}  // namespace
