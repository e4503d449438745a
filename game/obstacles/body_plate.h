#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerBody;

// A pressure plate for bodies: `system` shows while a dead body lies on it (a limb of it is
// inside the trigger) and hides once the last one has been taken off. Living characters,
// the player's own limbs among them, never count, nor does a body still being dragged.
class BodyPlate : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> system;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onUpdate() override;

    // Whether a dead body lies on the plate now.
    bool Pressed() const;

  private:
    struct Part {
        engine::Handle<engine::Collider> collider;
        engine::Handle<PlayerBody> body;
    };
    // The characters' colliders inside, one entry per collider.
    std::vector<Part> inside_;
};
