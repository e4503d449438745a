// ./play --check: each kind of file loaded as the game loads it, every error reported.
#include "game/play/file_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/app_identity.h"

namespace {

namespace fs = std::filesystem;

// An asset folder of its own (the app's ASSETS variable) for the files of a test.
struct CheckFolder {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. An earlier process may have had the same id, so what it left is removed
    // before the subfolders are made. The variable name is a member with its own initializer, so
    // it is ready before this body uses it.
    CheckFolder() {
        dir = fs::temp_directory_path() / ("ragdoll_check_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "graphs");
        setenv(variable.c_str(), dir.c_str(), 1);
    }
    ~CheckFolder() {
        unsetenv(variable.c_str());
        // With an error code remove_all reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(dir / path) << text;
    }
    fs::path dir;
    const std::string variable = engine::appEnvironmentName("ASSETS");
};

TEST(FileCheck, ReportsEveryErrorOfEachFileAndNothingForSoundOnes) {
    CheckFolder f;
    f.write("levels/good.json", R"({"name": "Good", "children": [{"name": "BornPlace"}]})");
    f.write("levels/bad.json", R"({"name": "Bad", "components": [
        {"type": "GoldItem", "fields": {"curve": 3, "size": [1]}}, {"type": "Nope"}]})");
    f.write(
        "levels/dangling.json",
        R"({"name": "D", "components": [{"type": "UIShowName", "fields": {"nameText": "/"}}]})");
    f.write("graphs/broken.graph.json", R"({"nodes": [)");

    // Paths relative to the asset folder and absolute ones are mixed on purpose: dangling.json
    // goes in by its full path, yet its error is expected under the relative one.
    const std::vector<std::string> files = {
        "levels/good.json",         "levels/bad.json",  (f.dir / "levels/dangling.json").string(),
        "graphs/broken.graph.json", "levels/none.json", "/etc/hostname"};
    const std::vector<play::FileCheck> checks = play::CheckFiles(files);
    ASSERT_EQ(checks.size(), files.size());

    struct Expected {
        size_t errors;
        std::string first;  // the start of the first error line
    };
    // Rows match the files above by index. The 3 for bad.json shows that checking goes on after a
    // file's first error.
    const std::vector<Expected> expected = {
        {0, ""},
        {3, "levels/bad.json: /"},
        {1, "levels/dangling.json: /components/0/fields/nameText: "},
        {1, "graphs/broken.graph.json: /: malformed JSON"},
        {1, "levels/none.json: /: no such file"},
        {1, "/etc/hostname: the file is outside the asset folder"},
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(checks[i].file, files[i]);
        // The count has to stop the test when it is wrong, because front() below needs at least
        // one error. The sound file has an empty start and skips that check.
        ASSERT_EQ(checks[i].errors.size(), expected[i].errors)
            << testing::PrintToString(checks[i].errors);
        // rfind with position 0 can match at the very start alone, so this is a prefix test: the
        // rest of the message is free to change.
        if (!expected[i].first.empty()) {
            EXPECT_EQ(checks[i].errors.front().rfind(expected[i].first, 0), 0u)
                << checks[i].errors.front();
        }
    }
}

}  // namespace
