// The game on damaged asset files, as a hostile or unlucky user leaves them: each case plays a
// level from a copy of the shipped assets with one file spoiled, and must end with an error line
// naming the file, without a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"

using namespace play;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, which
// the search in replaced or bornAt then reports.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The text with the first `from` replaced; fails the test when it is not there.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The check does not end the test: without a match the text comes back unchanged and the case
    // plays on with an unspoiled file.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in the file";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Inserts "key": [[[...]]] nested `depth` deep before the object's first key.
std::string nestedBefore(std::string text, const std::string& firstKey, int depth) {
    // The result is still well-formed JSON, so depth alone is at fault: depth 3 before "nodes"
    // gives "x": [[[]]], "nodes". The key is passed with its quotes, and its first occurrence in
    // the text is the one used.
    return replaced(
        std::move(text), firstKey,
        "\"x\": " + std::string(depth, '[') + std::string(depth, ']') + ", " + firstKey);
}

// The position of the level's spawn place, at a new place.
std::string bornAt(std::string text, const std::string& where) {
    // Each search starts where the last one ended, so "position" has to come after the name in the
    // place's object. The replaced span stops before the closing bracket, which stays: "0, -20,
    // -6.5" gives "position": [0, -20, -6.5].
    size_t named = text.find("\"name\": \"BornPlace\"");
    size_t open = text.find("\"position\": [", named);
    size_t close = text.find(']', open);
    EXPECT_NE(named, std::string::npos);
    if (named == std::string::npos) return text;
    return text.replace(open, close - open, "\"position\": [" + where);
}

// Adds 60000 opening and as many closing brackets. A reader that calls itself once per level would
// go 60000 calls deep, so the loaders have to refuse it by depth.
constexpr int kDeep = 60000;

struct BadFile {
    // Becomes part of the test's name and of its scratch directory, so it must be unique and hold
    // just letters, digits and underscores.
    const char* name;
    const char* file;  // under assets/
    std::function<std::string(std::string)> spoil;
    // Used as both the first and the last level of the run, counted from 0: 2 plays
    // levels/03_gap.json.
    int level;
    const char* says;           // besides the file, the error line says this
    bool stopsAttempt = false;  // the attempt ends at once, long before the frame cap
};

// The numbers fail at different stages. 1e39 fits a double but not a float (about 3.4e38), 1e999
// does not fit a double and fails in parsing, and 1e30 fits a float but is beyond what the field
// accepts.
const BadFile kBadFiles[] = {
    {"ClipHugeLength", "anim/walk.clip.json",
     [](std::string t) { return replaced(t, "\"length\": 1.0,", "\"length\": 1e39,"); }, 0,
     "/length: number 1e+39 is out of range"},
    {"ClipNumberBeyondDouble", "anim/walk.clip.json",
     [](std::string t) { return replaced(t, "\"length\": 1.0,", "\"length\": 1e999,"); }, 0,
     "malformed JSON"},
    {"ClipDeep", "anim/walk.clip.json",
     [](std::string t) { return nestedBefore(t, "\"length\"", kDeep); }, 0, "nested deeper"},
    {"ControllerHugeSpeed", "anim/character.controller.json",
     [](std::string t) {
         return replaced(t, "{\"clip\": \"Walk\", \"threshold\": 1}",
                         "{\"clip\": \"Walk\", \"threshold\": 1, \"speed\": 1e39}");
     },
     0, "speed: number 1e+39 is out of range"},
    {"ControllerDeep", "anim/character.controller.json",
     [](std::string t) { return nestedBefore(t, "\"parameters\"", kDeep); }, 0, "nested deeper"},
    {"GraphDeep", "graphs/ui_map.graph.json",
     [](std::string t) { return nestedBefore(t, "\"nodes\"", kDeep); }, 0, "nested deeper"},
    {"MaterialHugeColour", "materials/player_live.json",
     [](std::string t) { return replaced(t, "\"#3A7BD5\"", "[1e39, 0, 0]"); }, 0, "/color"},
    {"MaterialDeep", "materials/player_live.json",
     [](std::string t) { return nestedBefore(t, "\"name\"", kDeep); }, 0, "nested deeper"},
    {"SceneDeep", "scenes/main.json",
     [](std::string t) { return nestedBefore(t, "\"objects\"", kDeep); }, 0, "nested deeper"},
    {"TemplateHugeSpeed", "templates/player.json",
     [](std::string t) { return replaced(t, "\"speedNormal\": 2.7", "\"speedNormal\": 1e30"); }, 0,
     "speedNormal: number 1e+30 is out of range"},
    {"TemplateHugeIterationCount", "templates/player.json",
     [](std::string t) {
         // 2000000000 still fits a 32-bit int (up to 2147483647), so the field's own range has to
         // refuse it.
         return replaced(t, "\"capsuleRadius\": 0.25",
                         "\"capsuleRadius\": 0.25, \"maxMovementIterations\": 2000000000");
     },
     0, "maxMovementIterations: number 2e+09 is out of range"},
    {"TemplateDeep", "templates/player.json",
     [](std::string t) { return nestedBefore(t, "\"components\"", kDeep); }, 0, "nested deeper"},
    {"LevelHugePosition", "levels/03_gap.json",
     [](std::string t) { return bornAt(t, "0, 1e39, 0"); }, 2, "number 1e+39 is out of range"},
    {"LevelDeep", "levels/03_gap.json",
     [](std::string t) { return nestedBefore(t, "\"name\"", kDeep); }, 2, "nested deeper"},
    {"SpawnBelowTheWorld", "levels/03_gap.json",
     [](std::string t) { return bornAt(t, "0, -20, -6.5"); }, 2, "below the world's bottom", true},
    {"SpawnOnSpikes", "levels/03_gap.json", [](std::string t) { return bornAt(t, "-1, 0.05, -2"); },
     2, "inside \"Spikes\"", true},
    // Born just above the spikes, the player falls onto them at once, again and again.
    {"SpawnAboveSpikes", "levels/03_gap.json",
     [](std::string t) { return bornAt(t, "-1, 0.7, -2"); }, 2, "died 5 times", true},
};

class BadFiles : public ::testing::TestWithParam<BadFile> {
  protected:
    // The process id and case name keep parallel runs apart, and leftovers under the same name are
    // cleared first. Each case spoils its own full copy, so the shipped assets stay as they are.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("bad_files-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(root_);
        fs::copy(TEST_ASSETS_DIR, root_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_P(BadFiles, EndWithAnErrorNamingTheFile) {
    const BadFile& c = GetParam();
    const fs::path spoilt = root_ / c.file;
    const std::string original = readText(spoilt);
    // The original is read before this line because opening with trunc empties the file. The
    // temporary stream closes at the end of the statement, so the spoiled text is on disk before
    // the session loads it.
    std::ofstream(spoilt, std::ios::binary | std::ios::trunc) << c.spoil(original);

    // Opened before the session is built, so errors from its construction and start are caught
    // too.
    engine::ScopedLogCapture log;
    ScratchFiles files;
    SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.startLevel = c.level;
    GameSession session(settings);
    // Has to come before start(), or the session would load from another root than the spoiled
    // copy.
    session.rt.system<engine::Assets>().setRoot(root_);
    std::vector<AttemptResult> results;
    // A refused start is a valid outcome: results stays empty and the log alone decides, unless
    // the case expects an attempt.
    if (session.start()) {
        RunOptions run;
        run.lastLevel = c.level;
        run.maxFrames = 300;  // a stalled level would still end here
        run.story = false;
        results = PlayLevels(session, run);
    }
    if (c.stopsAttempt) {
        // Fatal on purpose, as the next lines index results[0].
        ASSERT_EQ(results.size(), 1u);
        EXPECT_LT(results[0].frames, 100);
        EXPECT_NE(results[0].failure.find(c.says), std::string::npos) << results[0].failure;
    }

    const std::string fileName = fs::path(c.file).filename().string();
    // Errors about level 2 may name the level instead of its file.
    const std::string levelName = c.level == 2 ? "\"Gap\"" : "";
    bool named = false;
    for (const auto& line : log->lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        const bool names = line.text.find(fileName) != std::string::npos ||
                           (!levelName.empty() && line.text.find(levelName) != std::string::npos);
        // One error line has to hold both the name and the expected words; other errors beside it
        // do no harm.
        named = named || (names && line.text.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no error line naming " << fileName << " and saying \"" << c.says << "\"";
}

INSTANTIATE_TEST_SUITE_P(, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
