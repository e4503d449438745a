/*
 * Writes a small controller file, loads it and looks its parameters up by the identifiers in
 * Tamsel::Ani.
 */
#include "toolkit/ui/ani.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/controller_file.h"

// The table's identifiers name the parameters a controller file declares by these names.
TEST(Ani, IdentifiesTheNamedParametersOfAControllerFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ani_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when it is loaded.
    std::ofstream(dir / "waving.controller.json") << R"({
      "parameters": [{"name": "Idle", "type": "bool"}, {"name": "Speed", "type": "float"},
                     {"name": "MotionSpeed", "type": "float"}, {"name": "WavingOne", "type": "trigger"}],
      "clips": [], "layers": []})";
    auto r = engine::loadAnimatorController((dir / "waving.controller.json").string());
    // Removed before the assertion, so a failed load leaves no directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(r.controller) << (r.errors.empty() ? "" : r.errors.front());
    const auto& c = *r.controller;
    // The expected indices follow the order of the parameters in the file.
    EXPECT_EQ(c.findParameter(Tamsel::Ani::Idle), 0);
    EXPECT_EQ(c.findParameter(Tamsel::Ani::Speed), 1);
    EXPECT_EQ(c.findParameter(Tamsel::Ani::MotionSpeed), 2);
    EXPECT_EQ(c.findParameter(Tamsel::Ani::WavingOne), 3);
}
