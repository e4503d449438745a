#include "game/character/player_controller.h"

#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/operation_registry.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/event_manager.h"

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

// Player characters face the camera (-z) when they appear.
const engine::Quat kBornRotation = engine::quatFromEuler({0, 180, 0});
}  // namespace

void PlayerController::onStart() {
    Tamsel::EventManager::CameraLookAt.add([this](engine::Transform* t) { LookTarget(t); }, this);
}

void PlayerController::LookTarget(engine::Transform* tran) {
    if (!tran) return;
    Tamsel::CameraFollowerCenter* rig = followerCenter.get();
    if (!rig) rig = Tamsel::CameraFollowerCenter::instance.get();
    if (!rig) return;
    rig->Center(tran);
    rig->PlayerTransform(tran);
}

void PlayerController::BornNewPlayer(engine::Vec3 position) {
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
    BornNewPlayer(position);
    EasyCharacterController* driver = easy ? easy.get() : EasyCharacterController::Instance();
    if (driver && driver->Character()) Tamsel::EventManager::PlayerInfo.raise(SteeredHead());
}
