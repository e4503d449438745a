/*
 * Switches a group of renderer features, picked by name prefix, on and off together. onCreate
 * gathers them from the render system's asset, loading rendererPath when none is set yet, and
 * SetGhostWalking flips them all; GameFeel calls it only when the answer changes.
 */
#include "game/fx/ghost_vision.h"

#include "engine/assets/assets.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/render/pipeline/renderer_asset_file.h"
#include "engine/render/render_system.h"

namespace {
const auto kRegistration =
    engine::Registrar<GhostVision>("GhostVision").field("rendererPath", &GhostVision::rendererPath);
}

void GhostVision::onCreate() {
    engine::RenderSystem& render = runtime().system<engine::RenderSystem>();
    if (!render.rendererAsset)
        render.rendererAsset =
            engine::loadRendererAsset(runtime().system<engine::Assets>(), rendererPath);
    if (render.rendererAsset) {
        for (const auto& f : render.rendererAsset->features()) {
            // Borrowed pointers: the asset keeps ownership of its features.
            if (f->name.starts_with(kFeaturePrefix)) features_.push_back(f.get());
        }
    }
    if (features_.empty()) {
        engine::Log::error("GhostVision: the renderer asset (" + rendererPath +
                           ") has no feature named \"" + kFeaturePrefix +
                           "...\"; the ghost's walk will look like any other");
    }
    // Starts from a known state, whatever the asset had its features set to.
    SetGhostWalking(false);
}

void GhostVision::onDestroy() {
    // The features belong to the renderer asset, which outlives this component.
    SetGhostWalking(false);
    features_.clear();
}

void GhostVision::SetGhostWalking(bool walking) {
    walking_ = walking;
    for (engine::RendererFeature* f : features_) f->SetActive(walking);
}
