#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/obstacles/obstacle_button.h"

namespace engine {
class HingeJoint;
class RigidBody;
}  // namespace engine

// A locked door on a hinge. A lever unlocks it: the door becomes a free body, is pushed
// open a little and swings on its hinge from then on. It never locks again.
class ObstacleLockDoor : public engine::Component, public IObstacleButton {
  public:
    engine::Handle<engine::RigidBody> rig;
    engine::Handle<engine::HingeJoint> joint;

    static constexpr float kSwing = -35;  // degrees about the door's own up axis
    static constexpr float kSpringDelay = 0.1f;

    void ChangeType(bool value) override;
    // Editor check: the door's body and hinge, added when missing.
    void EditorCheck();
};
