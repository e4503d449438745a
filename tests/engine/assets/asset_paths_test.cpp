/*
 * Checks that asset paths are reduced to one spelling, with an empty result standing for a
 * refusal, and that the default asset root comes from an environment variable or, without it, from
 * a folder above the working directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/assets.h"

using engine::Assets;

TEST(AssetPaths, NormalizeGivesOneSpellingPerFileAndRefusesToLeaveTheRoot) {
    const std::pair<const char*, const char*> cases[] = {
        {"templates/hunter.json", "templates/hunter.json"},
        {"templates//./hunter.json", "templates/hunter.json"},
        {"levels/../templates/hunter.json", "templates/hunter.json"},
        {"templates/", "templates"},
        {"../outside.json", ""},
        {"templates/../../outside.json", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Assets::normalizePath(in), out) << in;
    // The explicit length keeps the NUL inside the view; built from the literal alone, the view
    // would end after "a" and hold an ordinary name.
    EXPECT_EQ(Assets::normalizePath(std::string_view("a\0b", 3)), "");
}

TEST(AssetPaths, TheEnvironmentChoosesTheDefaultRoot) {
    ::setenv("ENGINE_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(Assets::defaultRoot(), "/somewhere/assets");
    ::unsetenv("ENGINE_ASSETS");
    // Tests run from build/: the repository's asset folder is found above it.
    EXPECT_TRUE(std::filesystem::equivalent(Assets::defaultRoot(), TEST_ASSETS_DIR));
}
