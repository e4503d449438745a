// The designer's edit loop: with the game running in a window, a changed level file and F5
// show the change; a broken file keeps the last good level on screen and says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/window/game_loop.h"
#include "game/flow/level_reload_key.h"
#include "game/play/game_session.h"
#include "game/play/verification.h"
#include "tests/engine/render/render_fixture.h"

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

class LevelReloadWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        rendertest::keepVideoLoaded();
        assets.write("materials/marker.json",
                     R"({"name": "Marker", "shader": "Unlit", "color": "#FF00FF"})");
        play::SessionSettings s;
        s.settingsFile = files.settings;
        s.analyticsFile = files.analytics;
        s.startLevel = 0;
        session = std::make_unique<play::GameSession>(s);
        session->rt.system<engine::Assets>().setRoot(assets.dir);
        session->rt.screen().width = 270;
        session->rt.screen().height = 480;
        engine::WindowOptions options;
        options.hidden = true;
        std::string error;
        window = engine::Window::open(session->rt, options, &error);
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        ASSERT_TRUE(session->start());
        key = play::LevelReloadKey::Install(session->rt);
        loop = std::make_unique<engine::GameLoop>(session->rt, *window);
    }
    void TearDown() override {
        loop.reset();
        window.reset();
        session.reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(loop->runOnce());
    }
    // F5 pressed and released, through the window's own event queue.
    void pressF5() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F5;
            e.key.windowID = SDL_GetWindowID(window->sdlWindow());
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            frames(1);
        }
    }
    // Share of the drawn frame in the marker's colour.
    double markerShare() {
        // Drawn again and read before it is presented, as a screenshot is.
        auto& render = session->rt.system<engine::RenderSystem>();
        render.render();
        engine::Image shot = render.readPixels();
        if (shot.empty()) return 0;
        size_t n = 0;
        for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
            n += shot.pixels[i] > 200 && shot.pixels[i + 1] < 60 && shot.pixels[i + 2] > 200;
        }
        return static_cast<double>(n) / (shot.pixels.size() / 4);
    }

    ScratchAssets assets;
    play::ScratchFiles files;
    std::unique_ptr<play::GameSession> session;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GameLoop> loop;
    play::LevelReloadKey* key = nullptr;
};

TEST_F(LevelReloadWindow, F5ShowsTheEditedLevelAndABrokenFileKeepsTheLastGoodOne) {
    engine::ScopedLogCapture log;
    frames(20);
    EXPECT_EQ(markerShare(), 0) << "nothing magenta before the edit";

    assets.write(kLevel, withMarker(assets.read(kLevel)));
    pressF5();
    frames(10);
    EXPECT_TRUE(key->last().rebuilt) << testing::PrintToString(key->last().errors);
    EXPECT_GT(markerShare(), 0.01) << "the edited level is drawn";
    ASSERT_FALSE(key->shownLines().empty());
    EXPECT_EQ(key->shownLines().front(), std::string("Reloaded ") + kLevel);

    assets.write(kLevel, R"({"name": "Level_Walk", "children": [)");
    pressF5();
    frames(10);
    EXPECT_FALSE(key->last().rebuilt);
    const std::vector<std::string> shown = key->shownLines();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().rfind(std::string(kLevel) + ": /: malformed JSON", 0), 0u)
        << shown.front();
    EXPECT_EQ(shown.back(), "Kept the last good version of the level");
    EXPECT_TRUE(log->contains(std::string(kLevel) + ": /: malformed JSON")) << "and in the log";
    EXPECT_GT(markerShare(), 0.01) << "the last good version stays";
}

}  // namespace
