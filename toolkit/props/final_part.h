#pragma once
#include "engine/core/component.h"
#include "engine/physics/layers.h"

namespace Tamsel {

// The finishing trigger: every collider of the winning layers that enters it wins the level.
class FinalPart : public engine::Component {
  public:
    engine::LayerMask layer = 0;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tamsel
