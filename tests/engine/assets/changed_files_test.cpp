#include <gtest/gtest.h>

#include "tests/engine/assets/asset_test_fixture.h"

using namespace engine;

// A process parses each file once, but a file edited on disk is what the next load sees:
// in another runtime (the next session) and after a runtime forgets what it loaded (a
// reload), whether the edit keeps the file's length or breaks it.
TEST_F(AssetTest, AFileEditedOnDiskIsReadAsItNowIs) {
    struct Case {
        const char* edit;
        const char* expected;  // the root's name; empty: refused
    } cases[] = {
        {R"({"name": "Blade"})", "Blade"},  // as long as the first text
        {R"({"name": "Carriage"})", "Carriage"},
        {R"({"name": )", ""},
        {R"({"name": "Anvil"})", "Anvil"},  // back to the text first read
    };
    write("templates/t.json", R"({"name": "Anvil"})");
    ASSERT_TRUE(load("templates/t.json"));
    for (const Case& c : cases) {
        write("templates/t.json", c.edit);
        Runtime next;
        Assets& nextAssets = next.system<Assets>();
        nextAssets.setRoot(dir_);
        assets().clear();
        for (Assets* a : {&nextAssets, &assets()}) {
            auto t = a->loadTemplate("templates/t.json");
            if (*c.expected) {
                ASSERT_TRUE(t) << c.edit;
                EXPECT_EQ(t->name(), c.expected) << c.edit;
            } else {
                EXPECT_FALSE(t) << c.edit;
            }
        }
    }
}
