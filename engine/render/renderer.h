#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace engine {

// Something drawn in the scene: a list of materials (one per sub-mesh slot) and shadow flags.
// While live (enabled, on an active object) it is known to the render service, which asks it
// for its draws every frame. Disabling the component hides it.
class Renderer : public Component {
  public:
    std::vector<MaterialRef> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, or null.
    Material* sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front().get();
    }
    void setMaterial(MaterialRef material) { materials = {std::move(material)}; }

    // Appends this frame's draws (world space).
    virtual void collect(DrawList& out) = 0;

    void onEnable() final;
    void onDisable() final;

  private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

}  // namespace engine
