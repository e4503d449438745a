/*
 * Drives the game manager through attempts at a level in a scene put together like the game's own.
 * Event channels carry win, next, level-up and game-type signals to it; the tests read the results
 * off the map's children, the player controller's children, the saved levelIndex, the game-type
 * variable and the notes of an inbox in the interface's place. The order is load, end the attempt,
 * go on to the next, and a second end counts only after that. The level index lives both in the
 * controller and in the settings store, from which a reloaded scene recovers it.
 */
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/settings_store.h"
#include "engine/graph/scene_variables.h"
#include "engine/services/outside_services.h"
#include "engine/tween/tween_system.h"
#include "game/character/player_body.h"
#include "game/character/player_controller.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "game/sdk/brevallo_sdk.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/level_controller_puzzle.h"

using namespace engine;
using namespace gametest;
using Tamsel::EventManager;
using Tamsel::LevelControllerPuzzle;

namespace {

// A level template: a PuzzleLevel root named `name` with its spawn place.
std::string levelJson(const std::string& name, const Vec3& born) {
    // bornPlace is written as the path /BornPlace and so resolves to the child below, whose
    // position is where the player should appear.
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "PuzzleLevel", "fields": {"bornPlace": "/BornPlace"}}],
      "children": [{"name": "BornPlace", "transform": {"position": [)" +
           std::to_string(born.x) + ", " + std::to_string(born.y) + ", " + std::to_string(born.z) +
           "]}}]}";
}

// The game's scene as the build list loads it: game manager with its level controller, the
// map root, the user-interface map listening for "GameEnd", the player controller with the
// fixture character and the SDK bootstrap.
struct GameWorld {
    // Declared first and so destroyed last, after the template handles below have gone.
    GameScene g;
    // Copied into the manager by build(), so it and levels must be changed before load().
    bool reloadScene = false;
    std::vector<std::shared_ptr<const ObjectTemplate>> levels;
    std::shared_ptr<const ObjectTemplate> player;

    GameWorld() {
        auto& assets = g.rt.system<Assets>();
        levels.push_back(
            assets.templateFromText(levelJson("Level1", {2, 0.05f, 3}), "level1.json"));
        levels.push_back(
            assets.templateFromText(levelJson("Level2", {-4, 0.05f, -2}), "level2.json"));
        player = CharacterTemplate(g.rt);
        // The callback keeps this, so the world must stay where it is while the scene lives. It
        // runs again on every reload, which gives fresh objects from the same templates.
        g.rt.setBuildList({{"game", "", [this](Scene&) { build(); }}});
    }

    void build() {
        g.floor({0, 0, 0}, {30, 1, 30});
        g.rt.createObject("Map");
        g.inbox("UIMapNew", "GameEnd", 1);
        g.rt.createObject("BrevalloSDK")->addComponent<BrevalloSDK>();
        g.rt.createObject("PlayerController")->addComponent<PlayerController>()->body = player;
        SceneObject* managerObject = g.rt.createObject("GameManager");
        auto* manager = managerObject->addComponent<GameManager>();
        manager->reloadScene = reloadScene;
        manager->EditorCheck();
        auto* controller = managerObject->addComponent<LevelControllerPuzzle>();
        controller->deleteAll = false;
        controller->gameCtrl = managerObject;
        // Names count from 1 while levelIndex counts from 0: a saved index of 1 means Level2.
        for (size_t i = 0; i < levels.size(); ++i) {
            controller->levelList.push_back({"Level" + std::to_string(i + 1), levels[i], 0});
        }
    }
    void load() { g.rt.loadSceneNow(0); }

    // These lookups are made afresh on each call, so after a scene reload they reach the new
    // objects and not the old ones.
    GameManager* manager() { return GameManager::Instance(); }
    LevelControllerPuzzle* controller() { return LevelControllerPuzzle::instance.get(); }
    GraphInbox* ui() { return g.rt.find("UIMapNew")->getComponent<GraphInbox>(); }
    Transform& map() { return g.rt.find("Map")->transform(); }
    Transform& players() { return g.rt.find("PlayerController")->transform(); }
    Tamsel::EasyCharacterMoveBase* steered() {
        return EasyCharacterController::Instance()->Character();
    }
    bool gameType() { return graph::SceneVariables::active(g.rt).get<bool>("GameType"); }
    void setGameType(bool v) { graph::SceneVariables::active(g.rt).set("GameType", v); }
    SettingsStore& store() { return g.rt.settings(); }
};

// Height is left out, so settling onto the floor doesn't count as distance.
float groundDistance(const Vec3& a, const Vec3& b) {
    return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

}  // namespace

TEST(GameManager, StartBuildsTheCurrentLevelAndBirthsThePlayerAtItsBornPlace) {
    GameWorld w;
    w.load();
    // No frame has run yet: loading alone must build the level and birth the player.
    ASSERT_EQ(w.map().childCount(), 1);
    EXPECT_EQ(w.map().child(0)->name(), "Level1");
    ASSERT_EQ(w.players().childCount(), 1);
    Transform* born = w.players().child(0);
    EXPECT_NEAR(groundDistance(born->position(), {2, 0, 3}), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(born->forward(), Vec3(0, 0, -1)), 1, 1e-4f);  // facing -z
    ASSERT_NE(w.steered(), nullptr);
    EXPECT_TRUE(w.steered()->transform().isChildOf(born));
    w.g.frames(5);
    EXPECT_TRUE(w.g.problems().empty()) << w.g.problems().front();
}

TEST(GameManager, AnAttemptsEndSavesOnlyAWinAndTellsTheUserInterface) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "failure");
        GameWorld w;
        w.load();
        w.g.frames(2);
        // Switched on first so that finding it off below shows the attempt's end cleared it.
        w.setGameType(true);
        EventManager::GameWinOrFail.raise(win);

        // A failure leaves the key unwritten, and the 0 read next is then only the value for an
        // absent key.
        EXPECT_EQ(w.store().hasKey("levelIndex"), win);
        EXPECT_EQ(w.store().getInt("levelIndex"), win ? 1 : 0);
        EXPECT_EQ(w.controller()->levelIndex, win ? 1 : 0);
        EXPECT_FALSE(w.gameType());
        ASSERT_EQ(w.ui()->notes(), 1);
        EXPECT_EQ(w.ui()->values[0].asBool(), win);
        EXPECT_TRUE(w.g.log->contains(win ? "Game End : <color=#00FF00>True</color>"
                                          : "Game End : <color=#FF0000>False</color>"));
    }
}

TEST(GameManager, AnAttemptEndsOnceEvenWhenSeveralWinsArrive) {
    GameWorld w;
    w.load();
    w.g.frames(2);
    // A character's capsule and limbs entering the finish together.
    EventManager::GameWinOrFail.raise(true);
    EventManager::GameWinOrFail.raise(true);
    // A direct call is held to the same rule as the event; had this failure been taken, a second
    // note would have reached the interface.
    w.manager()->GameEnd(false);
    EXPECT_EQ(w.store().getInt("levelIndex"), 1);
    EXPECT_EQ(w.ui()->notes(), 1);

    // The next attempt ends again.
    EventManager::GameNext.raise();
    EventManager::GameWinOrFail.raise(true);
    EXPECT_EQ(w.ui()->notes(), 2);
}

TEST(GameManager, NextWithoutReloadBuildsUnderTheClearedMapAndBirthsANewPlayer) {
    // A win moves on to Level2; after a failure the same level is built again. Each row has its
    // own world, since a win changes the saved index.
    struct Case {
        bool win;
        const char* level;
        Vec3 born;
    } cases[] = {{true, "Level2", {-4, 0, -2}}, {false, "Level1", {2, 0, 3}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        GameWorld w;
        w.load();
        w.g.frames(2);
        Tamsel::EasyCharacterMoveBase* first = w.steered();
        w.manager()->GameEnd(k.win);
        EventManager::GameNext.raise();
        w.g.frames(1);  // the old level goes at the end of the frame

        ASSERT_EQ(w.map().childCount(), 1);
        EXPECT_EQ(w.map().child(0)->name(), k.level);
        // The old player lives on under the player controller; the new one is steered.
        ASSERT_EQ(w.players().childCount(), 2);
        Transform* born = w.players().child(1);
        EXPECT_NEAR(groundDistance(born->position(), k.born), 0, 1e-4f);
        // The comparison is sound because the old character still exists, so its address can't
        // have been reused.
        ASSERT_NE(w.steered(), first);
        EXPECT_TRUE(w.steered()->transform().isChildOf(born));
        EXPECT_EQ(w.g.rt.sceneLoadCount(), 1);
    }
}

TEST(GameManager, NextWithReloadKillsTweensAndReloadsIntoTheSavedLevel) {
    GameWorld w;
    w.reloadScene = true;
    w.load();
    w.g.frames(2);
    EventManager::GameWinOrFail.raise(true);
    int lateCalls = 0;
    Tamsel::CommonTamsel::Invoke(0.5f, [&] { ++lateCalls; });  // would reach into the old scene

    EventManager::GameNext.raise();
    EXPECT_EQ(w.g.rt.sceneLoadCount(), 1);  // at the end of the frame
    w.g.frames(1);
    EXPECT_EQ(w.g.rt.sceneLoadCount(), 2);
    // The new controller starts from the saved index, 1 after the win.
    EXPECT_EQ(w.controller()->levelIndex, 1);
    ASSERT_EQ(w.map().childCount(), 1);
    EXPECT_EQ(w.map().child(0)->name(), "Level2");
    ASSERT_EQ(w.players().childCount(), 1);
    EXPECT_NEAR(groundDistance(w.players().child(0)->position(), {-4, 0, -2}), 0, 1e-4f);
    // Twice the delay of the pending call, so it would have fired by now if it had lived through
    // the reload.
    w.g.seconds(1);
    EXPECT_EQ(lateCalls, 0);

    // The old manager's listeners are gone with it: one result, from the new manager.
    EventManager::GameWinOrFail.raise(false);
    EXPECT_EQ(w.ui()->notes(), 1);
    EXPECT_EQ(w.store().getInt("levelIndex"), 1);
}

TEST(GameManager, GameTypeStartsTheLevelForAnalyticsOrReleasesTheSteeredCharacter) {
    GameWorld w;
    w.load();
    w.g.frames(2);
    auto& analytics = dynamic_cast<LocalAnalytics&>(w.g.rt.system<OutsideServices>().analytics());
    // Set on the controller alone, so the 3 in the event shows where the manager takes its value
    // from.
    w.controller()->levelIndex = 3;
    EventManager::GameType.raise(true);
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "Level_Start");
    EXPECT_EQ(analytics.events()[0].value, 3);
    EXPECT_TRUE(w.g.log->contains("Game type: <color=#00FF00>True</color>"));
    ASSERT_NE(w.steered(), nullptr);

    EventManager::GameType.raise(false);
    EXPECT_EQ(w.steered(), nullptr);
    EXPECT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(w.ui()->notes(), 0);  // releasing is not the end of the attempt
    EXPECT_TRUE(w.g.log->contains("Game type: <color=#00FF00>False</color>"));
}

TEST(GameManager, LevelUpSkipsALevelWithoutEndingTheAttempt) {
    GameWorld w;
    w.load();
    EventManager::GameLevelUp.raise();
    // The index moves from 0 to 1 and is saved at once, as after a win, but no note reaches the
    // interface.
    EXPECT_EQ(w.store().getInt("levelIndex"), 1);
    EXPECT_EQ(w.ui()->notes(), 0);
}

TEST(GameManager, ALevelWithoutBornPlaceIsReportedAndThePlayerBornAtItsOrigin) {
    GameWorld w;
    // Replaced before load(), as the scene's build copies the templates into the level list.
    w.levels[0] = w.g.rt.system<Assets>().templateFromText(R"({"name": "Bare"})", "bare.json");
    w.load();
    EXPECT_TRUE(w.g.log->contains("Level \"Level1\" has no \"BornPlace\""));
    ASSERT_EQ(w.players().childCount(), 1);
    EXPECT_NEAR(groundDistance(w.players().child(0)->position(), {0, 0, 0}), 0, 1e-4f);
}

TEST(GameManager, DebugOpenBuildsTheHandPlacedLevelUnderTheMap) {
    GameWorld w;
    w.g.rt.setBuildList(
        {{"game", "", [&w](Scene&) {
              w.build();
              // Set inside the callback, because the manager builds its level as part of loading;
              // after load() it would be too late.
              w.g.rt.find("GameManager")->getComponent<LevelControllerPuzzle>()->debugOpen = true;
              SceneObject* placed = w.g.rt.createObject("Placed", &w.map());
              SceneObject* born = w.g.rt.createObject("BornPlace", &placed->transform());
              born->transform().setPosition({5, 0.05f, 5});
          }}});
    w.load();
    ASSERT_EQ(w.map().childCount(), 1);
    // Level1 is still in the list, but the hand-placed level is used and stays the map's only
    // child.
    EXPECT_EQ(w.map().child(0)->name(), "Placed");
    ASSERT_EQ(w.players().childCount(), 1);
    EXPECT_NEAR(groundDistance(w.players().child(0)->position(), {5, 0, 5}), 0, 1e-4f);
}
