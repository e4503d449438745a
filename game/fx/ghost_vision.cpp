#include "game/fx/ghost_vision.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/render/material_file.h"
#include "engine/render/render_system.h"

namespace {
const auto kRegistration =
    engine::Registrar<GhostVision>("GhostVision").field("materialPath", &GhostVision::materialPath);
}

void GhostVision::onCreate() {
    engine::RenderSystem& render = runtime().system<engine::RenderSystem>();
    std::string asset = engine::Assets::normalizePath(materialPath);
    std::string error;
    engine::MaterialRef material;
    if (asset.empty()) {
        error = "material path \"" + materialPath + "\" is not inside the asset folder";
    } else {
        auto file = runtime().system<engine::Assets>().root() / asset;
        material = engine::loadMaterial(file.string(), &render.textures(), &error);
    }
    // Without its material the feature still goes in: it then warns every frame, as a
    // renderer with a missing reference should.
    if (!error.empty()) engine::Log::error("GhostVision: " + error);

    if (!render.rendererAsset) render.rendererAsset = std::make_shared<engine::RendererAsset>();
    const char* names[] = {"GhostVisionTint", "GhostVisionVignette"};
    for (int pass = 0; pass < 2; ++pass) {
        auto f = std::make_shared<Tamsel::Blit>();
        f->name = names[pass];
        f->settings.Event = engine::RenderPassEvent::BeforeRenderingPostProcessing;
        f->settings.blitMaterial = material;
        f->settings.blitMaterialPassIndex = pass;
        f->SetActive(false);
        render.rendererAsset->addFeature(f);
        features_[pass] = std::move(f);
    }
}

void GhostVision::onDestroy() {
    engine::RenderSystem* render = runtime().findSystem<engine::RenderSystem>();
    for (auto& f : features_) {
        if (render && render->rendererAsset) render->rendererAsset->removeFeature(f.get());
        f.reset();
    }
}

void GhostVision::SetGhostWalking(bool walking) {
    walking_ = walking;
    for (auto& f : features_)
        if (f) f->SetActive(walking);
}
