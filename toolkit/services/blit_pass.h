#pragma once
#include <string>

#include "engine/render/pipeline/camera_renderer.h"
#include "engine/render/pipeline/render_pass.h"
#include "toolkit/services/blit_settings.h"

namespace Tamsel {

// Copies the source to the destination through the settings' material, once per camera.
class BlitPass : public engine::RenderPass {
  public:
    static constexpr const char* kTemporaryColorTexture = "_TemporaryColorTexture";

    BlitPass(engine::RenderPassEvent event, BlitSettings& settings, std::string tag);

    engine::MaterialRef blitMaterial;
    BlitSettings* settings;
    // Filtering of the temporary targets.
    engine::FilterMode filterMode = engine::FilterMode::Point;
    engine::RenderTarget source;
    engine::RenderTarget destination;
    std::string m_ProfilerTag;

    // Remembers the camera's renderer and declares the extra input.
    void Setup(engine::CameraRenderer& renderer);
    void Execute(engine::RenderContext& context, engine::RenderingData& data) override;
    void FrameCleanup(engine::CommandBuffer& cmd) override;

  private:
    engine::RenderTarget resolve(Target type, const std::string& id,
                                 const std::shared_ptr<engine::RenderTexture>& object) const;
    // A copy onto itself, or from the camera to the camera, goes through the temporary target.
    bool throughTemporary() const;

    engine::CameraRenderer* renderer_ = nullptr;
    engine::RenderTarget temporaryColor_ = engine::RenderTarget::named(kTemporaryColorTexture);
    engine::RenderTarget destinationTexture_;
};

}  // namespace Tamsel
