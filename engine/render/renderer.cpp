/*
 * Keeps the render system's list of live renderers matched to each component's enabled state.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"

namespace engine {

void Renderer::onEnable() {
    runtime().system<RenderSystem>().addRenderer(*this);
}

void Renderer::onDisable() {
    // Does nothing if the render system is absent.
    if (RenderSystem* rs = runtime().findSystem<RenderSystem>()) rs->removeRenderer(*this);
}

}  // namespace engine
