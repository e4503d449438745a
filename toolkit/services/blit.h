#pragma once
#include <memory>

#include "engine/render/pipeline/render_pass.h"
#include "toolkit/services/blit_pass.h"
#include "toolkit/services/blit_settings.h"

namespace Tamsel {

// A renderer feature that adds one full-screen copy through a material to every camera's
// frame (a post effect, an outline, a screen-space overlay).
class Blit : public engine::RendererFeature {
  public:
    static constexpr const char* kMissingMaterial =
        "Missing Blit Material. {0} blit pass will not execute. Check for missing reference in "
        "the assigned renderer.";

    BlitSettings settings;
    std::unique_ptr<BlitPass> blitPass;

    void Create() override;
    void AddRenderPasses(engine::CameraRenderer& renderer, engine::RenderingData& data) override;
    const char* typeName() const override { return "Blit"; }
};

}  // namespace Tamsel
