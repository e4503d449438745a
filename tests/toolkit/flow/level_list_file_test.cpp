/*
 * Loads a level controller from scene JSON on disk and checks that its plain fields, object
 * reference and level list arrive as written. The test writes a level file, a build list and a
 * scene, installs the list, then loads scene 0 and reads the controller through its static
 * instance.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_test_fixture.h"
#include "engine/assets/scene_build_list.h"
#include "engine/core/settings_store.h"
#include "toolkit/flow/level_controller_puzzle.h"

using Tamsel::LevelControllerPuzzle;

// A fresh progress store in the test's folder: nothing cleared yet.
class LevelListFileTest : public AssetTest {
  protected:
    // The store is attached before a scene is loaded, because the controller looks up its progress
    // while loading.
    LevelListFileTest() {
        rt.setSettingsStore(std::make_shared<engine::SettingsStore>(dir_ / "settings.db"));
    }
};

TEST_F(LevelListFileTest, TheLevelListLoadsFromTheSceneFileWithItsTemplates) {
    write("levels/meadow.json", R"({"name": "Meadow", "children": [{"name": "BornPlace"}]})");
    write("scenes/build.json", R"({"scenes": ["scenes/main.json"]})");
    // gameCtrl names the controller's own object by its scene path, and the second entry points at
    // a level file that is not written.
    write("scenes/main.json", R"({"objects": [{"name": "GameManager", "components": [
        {"type": "LevelControllerPuzzle", "fields": {
          "deleteAll": false, "loopLevel": false, "gameCtrl": "/GameManager",
          "OutLevelWhenClearance": [0],
          "levelList": [
            {"levelname": "Meadow", "levelTemplate": "levels/meadow.json", "seed": 7},
            {"levelname": "Gone", "levelTemplate": "levels/missing.json"}]}}]}]})");
    // Has to precede loadSceneNow(0), whose index refers to the installed list.
    ASSERT_TRUE(engine::installSceneBuildList(rt));
    rt.loadSceneNow(0);

    LevelControllerPuzzle* c = LevelControllerPuzzle::instance.get();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->deleteAll);
    EXPECT_FALSE(c->loopLevel);
    EXPECT_EQ(c->OutLevelWhenClearance, std::vector<int>{0});
    EXPECT_EQ(c->gameCtrl.get(), &c->object());
    // No clearance is stored, so the drop of index 0 is not applied and both entries remain.
    ASSERT_EQ(c->levelList.size(), 2u);
    EXPECT_EQ(c->levelList[0].levelname, "Meadow");
    EXPECT_EQ(c->levelList[0].seed, 7);
    ASSERT_NE(c->levelList[0].levelTemplate, nullptr);
    EXPECT_EQ(c->levelList[0].levelTemplate->name(), "Meadow");
    // A missing level file is reported where it is named, and the entry stays, empty.
    EXPECT_EQ(c->levelList[1].levelTemplate, nullptr);
    EXPECT_TRUE(
        cap->contains("scenes/main.json: /objects/0/components/0/fields/levelList/1/levelTemplate"))
        << errorText();
}
