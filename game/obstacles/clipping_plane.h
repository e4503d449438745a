#pragma once
#include "engine/core/component.h"
#include "engine/render/material.h"

// Feeds the plane through this object, facing its up direction, to a material as "_Plane"
// (normal x, y, z, distance) every frame.
class ClippingPlane : public engine::Component {
  public:
    engine::MaterialRef mat;

    void onUpdate() override;
};
