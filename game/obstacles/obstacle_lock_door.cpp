/*
 * Opens the door when a lever reports true: the body is freed, the door turned by kSwing with the
 * hinge's spring off, and the spring switched on after a short delay. A false is ignored, so a
 * lever closing again leaves the door as it is.
 */
#include "game/obstacles/obstacle_lock_door.h"

#include "engine/assets/registrar.h"
#include "engine/physics/joints/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/fx/game_feel.h"
#include "toolkit/core/common_tamsel.h"

namespace {
const auto kRegistration = engine::Registrar<ObstacleLockDoor>("ObstacleLockDoor")
                               .field("rig", &ObstacleLockDoor::rig)
                               .field("joint", &ObstacleLockDoor::joint);
}  // namespace

void ObstacleLockDoor::EditorCheck() {
    if (!rig) rig = Tamsel::CommonTamsel::SetComponent<engine::RigidBody>(object());
    if (!joint) joint = Tamsel::CommonTamsel::SetComponent<engine::HingeJoint>(object());
}

void ObstacleLockDoor::ChangeType(bool value) {
    if (!value) return;
    GameFeel::Play(GameCue::Door, transform().position());
    // A kinematic body does not answer to forces or joints, so the hinge could not swing it.
    if (engine::RigidBody* body = rig.get()) body->setKinematic(false);
    engine::HingeJoint* hinge = joint.get();
    if (hinge) hinge->setUseSpring(false);
    transform().rotate(engine::Vec3(0, kSwing, 0));
    if (!hinge) return;
    // The spring takes over once the push has got the door moving.
    engine::Handle<engine::HingeJoint> spring(hinge);
    // The door may be gone when the delay ends; the handle then gives null.
    Tamsel::CommonTamsel::Invoke(kSpringDelay, [spring] {
        if (engine::HingeJoint* h = spring.get()) h->setUseSpring(true);
    });
}
