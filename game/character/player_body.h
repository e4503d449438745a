#pragma once
#include <array>
#include <vector>

#include "engine/anim/anim_hash.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "game/character/player_state_base.h"
#include "game/character/player_type.h"
#include "toolkit/movement/character_inputs.h"
#include "toolkit/state/singleton_state.h"

namespace engine {
class Animator;
class CapsuleCollider;
class CharacterJoint;
class CharacterMotor;
class FullBodyIk;
class NavAgent;
class Puppet;
class RigidBody;
namespace graph {
class GraphMachine;
}
}  // namespace engine

class EasyCharacterMove;
class PlayerBag;
class PlayerPose;

// A humanoid of the level: the player's character, a computer-driven hunter (NPC) or a ghost
// double. It runs the character's state machine, hears the movement controller's reports
// and offers the operations that states and props use.
class PlayerBody : public Tamsel::SingletonState<PlayerType, PlayerStateBase>,
                   public Tamsel::IEasyCharacterMove {
  public:
    PlayerBody();

    bool NPC = false;
    bool isGhost = false;
    float protectTime = 2;
    engine::Handle<engine::CapsuleCollider> myCollider;
    engine::Handle<engine::CharacterMotor> motor;
    engine::Handle<PlayerPose> pose;
    engine::Handle<EasyCharacterMove> moveController;
    engine::Handle<engine::Puppet> puppet;
    engine::Handle<engine::Animator> ani;
    engine::Handle<engine::NavAgent> agent;
    // Files give speeds in metres per second and turns in degrees per second; beyond these
    // bounds the motor's arithmetic overflows, so a level file is refused the value.
    static constexpr float kMaxSpeed = 100;
    // Falling below this height is falling out of the world.
    static constexpr float kWorldBottom = -8;
    static constexpr float kMaxTurnSpeed = 36000;
    float speedNormal = 2.7f;
    float rotationSpeed = 360;
    float speed = 0;
    std::vector<engine::MaterialRef> liveShader;
    std::vector<engine::MaterialRef> deathShader;
    // The puppet's hand bodies: what a catcher's joints hold.
    engine::Handle<engine::RigidBody> leftHand;
    engine::Handle<engine::RigidBody> rightHand;
    // The body being dragged; after a bash, the bashed body for a second.
    engine::Handle<PlayerBody> catchBody;
    bool Catching = false;
    engine::Handle<engine::FullBodyIk> bodyIK;
    // On the animated hand bones; they hold a dragged body's hands.
    engine::Handle<engine::CharacterJoint> leftJoint;
    engine::Handle<engine::CharacterJoint> rightJoint;
    // Markers shown while dead.
    std::vector<engine::Handle<engine::SceneObject>> UI;
    // Carries the skinned mesh renderer.
    engine::Handle<engine::SceneObject> body;
    // The machine of the scene's "UI" object, found at start-up.
    engine::Handle<engine::graph::GraphMachine> ui;
    static constexpr int Idle = engine::animHash("Idle");
    engine::Handle<PlayerBag> playerBag;
    std::vector<engine::Handle<engine::SceneObject>> throwStuff;
    std::vector<engine::Handle<engine::SceneObject>> deadStuff;
    float _protectTime = 0;
    // The steered character a hunter chases.
    engine::Handle<engine::Transform> lookAt;
    bool bashing = false;
    // States in which a computer-driven character cannot be scared.
    std::vector<PlayerType> _scareType{PlayerType::Dead, PlayerType::Scare};

    void SetDefault() override {}
    // Editor command: finds or adds the parts and stores the references the game relies on.
    void GetProperty() override;

    void Death(bool hide, bool trigger);
    void CatchBody(PlayerBody* target);
    void OpenProtect() { _protectTime = protectTime; }
    void EnableMove(bool eb);
    void MotorVisible(bool show);
    void ShowUI(bool show);
    void ThrowStuff();
    void NoStateRoutine();
    void AddV(float vSpeed);

    // Starts the state routine of a state on this body, replacing one it was running.
    engine::RoutineHandle StartStateRoutine(PlayerType state);

    // Movement reports.
    void OnAir(const engine::Vec3& velocity) override;
    void OnGroundSpeed(float maxStableMoveSpeed) override;
    void OnCharacterColliderHit(engine::Collider& other) override;
    void OnGroundHit(engine::Collider& hitCollider, const engine::Vec3& normal,
                     const engine::Vec3& point, const engine::HitStabilityReport& report) override;

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    // The puppet's bodies exist only once it is built: hands and the hip trigger.
    void BindPuppet();
    void FindUi();
    void ScareOnTouch(engine::Collider& other);

    std::array<engine::RoutineHandle, kPlayerTypeCount> stateRoutines_{};
    // A ghost's capsule stays off until MotorVisible shows it.
    bool motorShown_ = false;
};
