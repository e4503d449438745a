#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layers.h"

namespace Tamsel {

// Shows an effect object while a collider of the wanted layers is inside its trigger.
// Entries and exits are not counted: the first qualifying exit hides the effect.
class TriggerInnOut : public engine::Component {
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

}  // namespace Tamsel
