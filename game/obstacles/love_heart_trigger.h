#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layers.h"

// Shows an effect while a collider of the mask is inside the trigger. Entries are not
// counted: the first such collider to leave hides it.
class LoveHeartTrigger : public engine::Component {
  public:
    engine::LayerMask layerMask = 0;
    engine::Handle<engine::SceneObject> system;
    // Transforms that never count.
    std::vector<engine::Handle<engine::Transform>> withOut;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    bool Counts(engine::Collider& other) const;
};
