/*
 * Connects level building, the flow events and the player. onStart asks the level controller for a
 * build and then listens to the events; BeforeBuild puts the level under the map and hands the
 * birth position to PlayerController. GameEnd closes an attempt: it records a win, clears the
 * scene's "GameType" and tells the UI. GameNext then reloads the scene or builds again in place.
 * The flag ended_ links the two ends: a build clears it and the first result sets it.
 */
#include "game/flow/game_manager.h"

#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/custom_event.h"
#include "engine/graph/scene_variables.h"
#include "engine/tween/tween_system.h"
#include "game/character/player_controller.h"
#include "game/movement/easy_character_controller.h"
#include "game/sdk/brevallo_sdk.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace {
const auto kRegistration = engine::Registrar<GameManager>("GameManager")
                               .field("reloadScene", &GameManager::reloadScene)
                               .field("map", &GameManager::map)
                               .field("UiMap", &GameManager::UiMap);

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

const char* boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

using Tamsel::EventManager;
using Tamsel::LevelControllerPuzzle;
using Tamsel::TamselStringExtensions::AddColor;

void GameManager::onStart() {
    if (LevelControllerPuzzle* controller = LevelControllerPuzzle::instance.get()) {
        controller->BuildLevel();
    }
    // The events outlive the scene; the listeners go with this component.
    EventManager::GameType.add([this](bool ready) { GameTypeChange(ready); }, this);
    EventManager::GameWinOrFail.add([this](bool win) { GameEnd(win); }, this);
    EventManager::GameNext.add([this] { GameNext(); }, this);
    EventManager::GameLevelUp.add([this] { LevelUp(); }, this);
}

bool GameManager::GameType() const {
    return engine::graph::SceneVariables::active(runtime()).get<bool>("GameType");
}

void GameManager::BeforeBuild(const Tamsel::LevelItemPuzzle& level, bool editor) {
    if (editor) return;
    // Cleared before the checks below, so even a build that fails for want of a map or template
    // opens a new attempt.
    ended_ = false;
    engine::Transform* mapRoot = map.get();
    if (!mapRoot) return;

    // The level is either placed under the map by hand or made from its template.
    LevelControllerPuzzle* controller = LevelControllerPuzzle::instance.get();
    engine::Transform* searchRoot = mapRoot;
    // With debugOpen the level placed by hand stays and is searched as it is. Otherwise the map is
    // emptied before the template is instantiated; the other way round the new level would be
    // removed too.
    if (!controller || !controller->debugOpen) {
        Tamsel::TamselExtensions::Clear(*mapRoot);
        if (!level.levelTemplate) {
            engine::Log::error("Level \"" + level.levelname +
                               "\" has no template: nothing is built");
            return;
        }
        // Searching the new instance alone keeps anything else under the map out of the lookup.
        searchRoot = &level.levelTemplate->instantiate(runtime(), mapRoot)->transform();
    }

    // The root's own position is the fallback when "BornPlace" is missing.
    engine::Vec3 position = searchRoot->position();
    if (engine::Transform* born =
            Tamsel::TamselExtensions::FindChildByName(*searchRoot, "BornPlace")) {
        position = born->position();
    } else {
        engine::Log::error("Level \"" + level.levelname +
                           "\" has no \"BornPlace\": the player is born at the level's origin");
    }
    PlayerController::Instance()->GameBuild(false, position);
}

void GameManager::GameTypeChange(bool ready) {
    engine::Log::info("Game type: " + AddColor(boolText(ready), kGreen));
    if (ready) {
        GameStart();
    } else {
        // When play stops, no character is left under control.
        EasyCharacterController::Instance()->Character(nullptr);
    }
}

void GameManager::GameStart() {
    LevelControllerPuzzle* controller = LevelControllerPuzzle::instance.get();
    BrevalloSDK* sdk = BrevalloSDK::Instance.get();
    if (controller && sdk) sdk->LevelStart(controller->levelIndex);
}

void GameManager::GameEnd(bool win) {
    // Several winning colliders (a character's capsule and its limbs) can reach the finish
    // at once; only the first result of an attempt counts, or progress would skip levels.
    if (ended_) {
        engine::Log::warning(std::string("Game End : ") + boolText(win) +
                             " ignored: this attempt has already ended");
        return;
    }
    ended_ = true;
    // Progress moves here because GameNext does not advance it. A failure leaves it unchanged.
    if (win) LevelUp();
    // Set before the UI event, so a handler that asks GameType() already gets false.
    engine::graph::SceneVariables::active(runtime()).set("GameType", false);
    engine::graph::CustomEvent::trigger(UiMap.get(), "GameEnd", win);
    engine::Log::info("Game End : " + AddColor(boolText(win), win ? kGreen : kRed));
}

void GameManager::GameNext() {
    // Without a reload the level is rebuilt in the running scene. With one, no build is needed
    // here, as onStart of the new scene does it.
    if (!reloadScene) {
        if (LevelControllerPuzzle* controller = LevelControllerPuzzle::instance.get()) {
            controller->BuildLevel();
        }
        return;
    }
    // Tweens without a target outlive the scene; their callbacks would reach into the old one.
    runtime().system<engine::TweenSystem>().killAll(false);
    runtime().reloadActiveScene();
}

// Also reached directly by the GameLevelUp event, which moves the progress without ending the
// attempt or building anything.
void GameManager::LevelUp() {
    if (LevelControllerPuzzle* controller = LevelControllerPuzzle::instance.get()) {
        controller->LevelUp();
    }
}

void GameManager::EditorCheck() {
    // References already set are kept; only empty ones are looked up by name.
    if (!map) {
        if (engine::SceneObject* o = runtime().find("Map")) map = &o->transform();
    }
    if (!UiMap) UiMap = runtime().find("UIMapNew");
}
