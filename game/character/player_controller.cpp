/*
 * Births the player character from a template at a given place, hands it to the input driver and
 * turns the camera rig to it. GameBuild starts a level by resetting the birth bookkeeping, then
 * goes through BornNewPlayer, which the scene graph can also call. That method checks the place,
 * then the pace of births, and then instantiates. Once either check fails, refusal_ is set and
 * blocks further births until the next GameBuild clears it.
 */
#include "game/character/player_controller.h"

#include <array>
#include <cstdio>

#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/operation_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace {
const auto kRegistration = engine::Registrar<PlayerController>("PlayerController")
                               .field("body", &PlayerController::body)
                               .field("easy", &PlayerController::easy)
                               .field("followerCenter", &PlayerController::followerCenter);

// The scene graph behind "BornNewPlayer" calls this.
const engine::graph::OperationRegistrar kBorn("PlayerController.BornNewPlayer",
                                              &PlayerController::BornNewPlayer, {"position"});
// ...and this, to announce the new player's head.
const engine::graph::OperationRegistrar kHead("PlayerController.SteeredHead",
                                              &PlayerController::SteeredHead);

// Formats with %g for the log texts, so 1.0 reads "1" where std::to_string would give "1.000000".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A standing player character's capsule, for the spawn check.
constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.8f;

// Player characters face the camera (-z) when they appear.
const engine::Quat kBornRotation = engine::quatFromEuler({0, 180, 0});
}  // namespace

void PlayerController::onStart() {
    Tamsel::EventManager::CameraLookAt.add([this](engine::Transform* t) { LookTarget(t); }, this);
}

void PlayerController::LookTarget(engine::Transform* tran) {
    if (!tran) return;
    Tamsel::CameraFollowerCenter* rig = followerCenter.get();
    // A rig set in followerCenter wins; the shared instance is the fallback, and with neither the
    // call does nothing.
    if (!rig) rig = Tamsel::CameraFollowerCenter::instance.get();
    if (!rig) return;
    rig->Center(tran);
    rig->PlayerTransform(tran);
}

// Returns the tail of a sentence that BornNewPlayer starts with "the spawn place (x, y, z)", hence
// the fragments without a subject; an empty string means no reason was found.
std::string PlayerController::deadlyPlace(engine::Vec3 position) {
    if (position.y < PlayerBody::kWorldBottom) {
        return "is below the world's bottom (y = " + number(PlayerBody::kWorldBottom) + ")";
    }
    // The space a standing character fills, against everything tagged to kill on touch.
    std::array<engine::Collider*, 16> hits{};
    // The position is at the feet, so the capsule's end centres sit one radius inside its height:
    // at y + 0.3 and y + 1.5, which spans y to y + 1.8. Kill volumes may be triggers, so the query
    // has to include them.
    int n = runtime().system<engine::PhysicsWorld>().overlapCapsule(
        position + engine::Vec3(0, kBodyRadius, 0),
        position + engine::Vec3(0, kBodyHeight - kBodyRadius, 0), kBodyRadius, hits,
        engine::kAllLayers, engine::QueryTriggers::Collide);
    for (int i = 0; i < n; ++i) {
        if (hits[static_cast<size_t>(i)]->object().compareTag("Kill"))
            return "is inside \"" + hits[static_cast<size_t>(i)]->object().name() +
                   "\", which kills on touch";
    }
    return {};
}

void PlayerController::refuse(const std::string& why) {
    const Tamsel::LevelControllerPuzzle* levels = Tamsel::LevelControllerPuzzle::instance.get();
    std::string level = "the level";
    if (levels && levels->levelIndex >= 0 &&
        levels->levelIndex < static_cast<int>(levels->levelList.size())) {
        level = "level " + std::to_string(levels->levelIndex) + " \"" +
                levels->levelList[static_cast<size_t>(levels->levelIndex)].levelname + "\"";
    }
    // A non-empty refusal_ is what makes BornNewPlayer return at once, so this text doubles as the
    // stop flag.
    refusal_ = "the level is refused: " + why;
    engine::Log::error("Level refused: " + level + ": " + why);
}

void PlayerController::BornNewPlayer(engine::Vec3 position) {
    if (!refusal_.empty()) return;
    if (std::string deadly = deadlyPlace(position); !deadly.empty()) {
        refuse("the spawn place " +
               ("(" + number(position.x) + ", " + number(position.y) + ", " + number(position.z) +
                ")") +
               " " + deadly);
        return;
    }
    // A player that dies as soon as it is born would be reborn every frame for ever.
    const double now = time().time;
    // A negative lastBirth_ means no birth since the build. With births at 0.0, 0.4 and 0.9 s the
    // count goes 0, 1, 2; one at 2.5 s then sets it back to 0. The sixth birth in an unbroken
    // quick run reaches 5 and is refused.
    quickRebirths_ = lastBirth_ >= 0 && now - lastBirth_ < kQuickRebirth ? quickRebirths_ + 1 : 0;
    lastBirth_ = now;
    if (quickRebirths_ >= kDeathLoopBirths) {
        refuse("the player died " + std::to_string(quickRebirths_) + " times within " +
               number(static_cast<float>(kQuickRebirth)) +
               " s of being born; the attempt is stopped");
        return;
    }
    if (!body) {
        engine::Log::error("PlayerController on \"" + object().name() +
                           "\": no player template to birth");
        return;
    }
    engine::SceneObject* player =
        body->instantiate(runtime(), position, kBornRotation, &transform());
    auto* move = player ? player->getComponentInChildren<EasyCharacterMove>() : nullptr;
    if (!move) {
        engine::Log::error("PlayerController: the player template \"" + body->path() +
                           "\" has no EasyCharacterMove");
        return;
    }
    LookTarget(&move->transform());
    EasyCharacterController* driver = easy ? easy.get() : EasyCharacterController::Instance();
    driver->Character(move);
}

engine::Transform* PlayerController::SteeredHead() {
    EasyCharacterController* driver = easy ? easy.get() : EasyCharacterController::Instance();
    Tamsel::EasyCharacterMoveBase* steered = driver ? driver->Character() : nullptr;
    if (!steered) return nullptr;
    return Tamsel::TamselExtensions::FindChildByName(steered->transform(), "mixamorig:HeadTop_End");
}

void PlayerController::GameBuild(bool, engine::Vec3 position) {
    refusal_.clear();
    // Without this reset, a level built within a second of the last birth would count that birth
    // towards a death loop.
    lastBirth_ = -1;
    quickRebirths_ = 0;
    BornNewPlayer(position);
    EasyCharacterController* driver = easy ? easy.get() : EasyCharacterController::Instance();
    // BornNewPlayer does not raise PlayerInfo itself, so the announcement comes after it, when the
    // driver already steers the new character; nothing is raised while it steers nobody.
    if (driver && driver->Character()) Tamsel::EventManager::PlayerInfo.raise(SteeredHead());
}
