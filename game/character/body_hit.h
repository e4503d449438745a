#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CapsuleCollider;
}

class PlayerBody;

// The hip trigger of a character's puppet: a dead body's limb touching it is caught.
class BodyHit : public engine::Component {
  public:
    engine::Handle<PlayerBody> myBody;
    engine::Handle<engine::CapsuleCollider> capCld;

    // Editor check: finds the body beside the puppet and gets or adds the trigger.
    void EditorCheck();
    // Trigger enter passes over the character's own colliders; have the physics leave those
    // pairs out instead of working them out every step (the limbs lie inside the trigger).
    void IgnoreOwnColliders();

    void onTriggerEnter(engine::Collider& other) override;

  private:
    // The character this trigger belongs to: the parent of its puppet.
    engine::Transform& Character();
};
