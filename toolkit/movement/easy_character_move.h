/*
 * Declares a walking-character controller that sits between input code and a character motor.
 * Input code hands over a whole record through SetInputs, and the motor side calls the
 * CharacterController overrides, where rotation and velocity arrive by reference and are changed
 * in place. Tunables are public data members so that they can be bound as editor fields, while the
 * request and jump state stays private. Builds differ by passing another defaults record to the
 * shared base constructor.
 */
#pragma once
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/motor/character_controller.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/collider.h"
#include "toolkit/movement/character_inputs.h"

namespace Tamsel {

// Editor defaults of a build of the movement controller.
struct EasyCharacterMoveDefaults {
    float MaxStableMoveSpeed = 10;
    float StableMovementSharpness = 15;
    float OrientationSharpness = 10;
    OrientationMethod orientationMethod = OrientationMethod::TowardsCamera;
    float MaxAirMoveSpeed = 15;
    float AirAccelerationSpeed = 15;
    float JumpUpSpeed = 10;
    float JumpScalableForwardSpeed = 10;
    // Has no public counterpart in the controller, unlike the other defaults, so it is chosen by
    // the build and not by a level.
    bool ignoreJumpInput = false;
};

// The movement brain of a walking character: the motor asks it for rotation and velocity
// every physics step. The game's and the toolkit's builds share this implementation and
// differ only in their defaults and whether a jump press is taken.
class EasyCharacterMoveBase : public engine::Component, public engine::CharacterController {
  public:
    explicit EasyCharacterMoveBase(const EasyCharacterMoveDefaults& d);

    engine::Handle<engine::CharacterMotor> Motor;
    // Tunables without an initializer here depend on the constructor for their start value. A new
    // one needs an entry in the defaults record or its own initializer, or it would start
    // indeterminate.
    float MaxStableMoveSpeed;
    float StableMovementSharpness;
    float OrientationSharpness;
    // The type is qualified because the member takes the same name; inside the class the plain
    // name means this member.
    Tamsel::OrientationMethod OrientationMethod;
    float MaxAirMoveSpeed;
    float AirAccelerationSpeed;
    // Initialized in place and absent from the defaults record, so every build starts from the
    // same value.
    float Drag = 0.1f;
    bool AllowJumpingWhenSliding = false;
    float JumpUpSpeed;
    float JumpScalableForwardSpeed;
    float JumpPreGroundingGraceTime = 0;
    float JumpPostGroundingGraceTime = 0;
    std::vector<engine::Handle<engine::Collider>> IgnoredColliders;
    Tamsel::BonusOrientationMethod BonusOrientationMethod = Tamsel::BonusOrientationMethod::None;
    float BonusOrientationSharpness = 10;
    engine::Vec3 Gravity{0, -30, 0};

    CharacterState CurrentCharacterState() const { return currentCharacterState_; }
    void TransitionToState(CharacterState s) { currentCharacterState_ = s; }
    void OnStateEnter(CharacterState, CharacterState) {}
    void OnStateExit(CharacterState, CharacterState) {}

    void SetInputs(const PlayerCharacterInputs& inputs);
    void SetInputs(const AICharacterInputs& inputs);
    void AddVelocity(const engine::Vec3& velocity);

    // What the controller currently asks for (tests and tools read these).
    const engine::Vec3& moveInputVector() const { return _moveInputVector; }
    // Returned by reference, so a caller that keeps the reference sees later changes; copy it to
    // compare two steps.
    const engine::Vec3& lookInputVector() const { return _lookInputVector; }

    void onCreate() override;
    void onEnable() override;

    // CharacterController
    void beforeCharacterUpdate(float) override {}
    void postGroundingUpdate(float deltaTime) override;
    // The parameter is both input and output: it arrives with the present rotation and leaves with
    // the wanted one.
    void updateRotation(engine::Quat& currentRotation, float deltaTime) override;
    void updateVelocity(engine::Vec3& currentVelocity, float deltaTime) override;
    void afterCharacterUpdate(float deltaTime) override;
    bool isColliderValidForCollisions(engine::Collider& collider) override;
    void onGroundHit(engine::Collider& collider, const engine::Vec3& normal,
                     const engine::Vec3& point, const engine::HitStabilityReport& report) override;

  private:
    bool ableToJump(const engine::CharacterMotor& m) const;
    void bindMotor();

    bool ignoreJumpInput_;
    CharacterState currentCharacterState_ = CharacterState::Default;
    engine::Vec3 _moveInputVector{0};
    engine::Vec3 _lookInputVector{0};
    bool _jumpRequested = false;
    bool _jumpConsumed = false;
    bool _jumpedThisFrame = false;
    // Infinity means no press yet: no finite grace time can be longer, so a fresh character does
    // not look as if a jump had just been requested.
    float _timeSinceJumpRequested = std::numeric_limits<float>::infinity();
    float _timeSinceLastAbleToJump = 0;
    engine::Vec3 _internalVelocityAdd{0};
    IEasyCharacterMove* iMove = nullptr;
};

// The toolkit's build: gentler defaults, jump presses ignored.
class EasyCharacterMove : public EasyCharacterMoveBase {
  public:
    // Static because it runs while the base is still being constructed, when no member function of
    // this object may be called yet.
    static EasyCharacterMoveDefaults defaults();
    EasyCharacterMove() : EasyCharacterMoveBase(defaults()) {}
};

}  // namespace Tamsel
