/*
 * Keeps one camera's passes sorted as they are queued and merges the inputs they ask for.
 */
#include "engine/render/pipeline/camera_renderer.h"

#include <algorithm>

namespace engine {

void CameraRenderer::EnqueuePass(RenderPass* pass) {
    if (!pass) return;
    // Finds the slot after equal events: a second 300 queued into 300, 500 lands between them.
    // Changing a pass's event later does not move it.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), pass,
                               [](const RenderPass* a, const RenderPass* b) {
                                   return int(a->renderPassEvent) < int(b->renderPassEvent);
                               });
    passes_.insert(at, pass);
}

PassInput CameraRenderer::requiredInputs() const {
    PassInput all = PassInput::None;
    for (const RenderPass* p : passes_) all = all | p->input();
    return all;
}

}  // namespace engine
