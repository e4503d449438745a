/*
 * Queues one reusable BlitPass per camera once a material is set, and logs a warning instead while
 * there is none.
 */
#include "toolkit/services/blit.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace Tamsel {

void Blit::Create() {
    int last = settings.blitMaterial ? settings.blitMaterial->passCount() - 1 : 1;
    // -1 stays allowed. With a 3-pass material an index of 7 becomes 2; without a material the
    // upper limit is 1.
    settings.blitMaterialPassIndex = std::clamp(settings.blitMaterialPassIndex, -1, last);
    blitPass = std::make_unique<BlitPass>(settings.Event, settings, name);
    if (settings.graphicsFormat == engine::GraphicsFormat::None)
        settings.graphicsFormat = engine::defaultLdrFormat();
}

void Blit::AddRenderPasses(engine::CameraRenderer& renderer, engine::RenderingData&) {
    if (!settings.blitMaterial) {
        std::string message = kMissingMaterial;
        message.replace(message.find("{0}"), 3, typeName());
        engine::Log::warning(message);
        return;
    }
    // A pass made before the material was set still holds none.
    if (!blitPass) Create();
    blitPass->blitMaterial = settings.blitMaterial;
    blitPass->Setup(renderer);
    // Only a raw pointer is queued; the feature keeps ownership of the pass.
    renderer.EnqueuePass(blitPass.get());
}

}  // namespace Tamsel
