#pragma once
#include <memory>
#include <string>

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

    // A new player character at the position, facing -z, steered and followed. Refused
    // (logged, and nobody born from then on) where the player would die at once: below the
    // world's bottom, inside a kill trigger, or reborn again and again within moments.
    void BornNewPlayer(engine::Vec3 position);
    // Why the level's player is no longer born, naming the level; empty while all is well.
    const std::string& refusal() const { return refusal_; }
    // The level build's entry: births the player and announces its head.
    void GameBuild(bool editor, engine::Vec3 position);
    void LookTarget(engine::Transform* tran);
    // The head-top bone of the steered character, else none.
    engine::Transform* SteeredHead();

    void onStart() override;

    // A rebirth this soon after the last birth counts towards a death loop...
    static constexpr double kQuickRebirth = 1.0;
    // ...and this many in a row stop the attempt.
    static constexpr int kDeathLoopBirths = 5;

  private:
    // Why a player born here would die at once; empty when the place is safe.
    std::string deadlyPlace(engine::Vec3 position);
    void refuse(const std::string& why);

    std::string refusal_;
    double lastBirth_ = -1;
    int quickRebirths_ = 0;
};
