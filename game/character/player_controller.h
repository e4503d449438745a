#pragma once
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "toolkit/core/singleton.h"

namespace engine {
class ObjectTemplate;
}
namespace Tamsel {
class CameraFollowerCenter;
}
class EasyCharacterController;

// Births the player character and points the camera rig at the steered character.
class PlayerController : public Tamsel::Singleton<PlayerController> {
  public:
    // The player character to birth.
    std::shared_ptr<const engine::ObjectTemplate> body;
    engine::Handle<EasyCharacterController> easy;
    engine::Handle<Tamsel::CameraFollowerCenter> followerCenter;

    // A new player character at the position, facing -z, steered and followed.
    void BornNewPlayer(engine::Vec3 position);
    // The level build's entry: births the player and announces its head.
    void GameBuild(bool editor, engine::Vec3 position);
    void LookTarget(engine::Transform* tran);
    // The head-top bone of the steered character, else none.
    engine::Transform* SteeredHead();

    void onStart() override;
};
