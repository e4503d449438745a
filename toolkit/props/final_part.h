#pragma once
#include "engine/core/component.h"
#include "engine/physics/layers.h"

namespace Tamsel {

// The finishing trigger: a collider of the winning layers entering it wins the level. It
// stays armed, so every matching entry wins again.
class FinalPart : public engine::Component {
public:
    engine::LayerMask layer = 0;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tamsel
