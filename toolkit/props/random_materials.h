#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Tamsel {

// Gives a renderer a random look at start-up: one material slot gets a material drawn from
// a list.
class RandomMaterals : public engine::Component {
  public:
    std::vector<engine::MaterialRef> materials;
    engine::Handle<engine::Renderer> renderer;
    int index = 0;  // the material slot replaced

    void onStart() override;
};

}  // namespace Tamsel
