/*
 * Records and runs the commands of one copy between two targets chosen by the settings. The pass
 * holds a pointer to those settings, so they must outlive it. Setup has to come first to supply
 * the current camera's renderer; Execute then resolves both targets and requests the temporaries,
 * and FrameCleanup releases them by the same conditions.
 */
#include "toolkit/services/blit_pass.h"

#include "engine/render/pipeline/command_buffer.h"
#include "engine/render/pipeline/render_context.h"

namespace Tamsel {

BlitPass::BlitPass(engine::RenderPassEvent event, BlitSettings& s, std::string tag)
    : blitMaterial(s.blitMaterial), settings(&s), m_ProfilerTag(std::move(tag)) {
    renderPassEvent = event;
    // The name is kept for FrameCleanup, which releases the target by it.
    if (s.dstType == Target::TextureID)
        destinationTexture_ = engine::RenderTarget::named(s.dstTextureId);
}

void BlitPass::Setup(engine::CameraRenderer& renderer) {
    renderer_ = &renderer;
    if (settings->requireDepthNormals) ConfigureInput(engine::PassInput::Normal);
}

engine::RenderTarget BlitPass::resolve(Target type, const std::string& id,
                                       const std::shared_ptr<engine::RenderTexture>& object) const {
    switch (type) {
        case Target::CameraColor:
            return renderer_ ? renderer_->cameraColorTarget() : engine::RenderTarget::cameraColor();
        case Target::TextureID:
            return engine::RenderTarget::named(id);
        case Target::RenderTextureObject:
            return engine::RenderTarget::of(object.get());
    }
    // Reached only by a type that none of the cases names.
    return {};
}

bool BlitPass::throughTemporary() const {
    // The second test sends camera to camera through the temporary whatever the comparison of the
    // resolved targets says.
    return source == destination ||
           (settings->srcType == Target::CameraColor && settings->dstType == Target::CameraColor);
}

void BlitPass::Execute(engine::RenderContext& context, engine::RenderingData& data) {
    const BlitSettings& s = *settings;
    engine::CommandBuffer& cmd = context.GetCommandBuffer(m_ProfilerTag);
    engine::TargetDescription description = data.cameraData.cameraTargetDescriptor;
    // The temporaries made from this description carry colour without depth.
    description.depthBits = 0;

    source = resolve(s.srcType, s.srcTextureId, s.srcTextureObject);
    destination = resolve(s.dstType, s.dstTextureId, s.dstTextureObject);

    if (s.setInverseViewMatrix)
        cmd.SetGlobalMatrixValue("_InverseView", data.cameraData.cameraToWorld);

    if (s.dstType == Target::TextureID) {
        // The override also reaches the intermediate target below, which is made from the same
        // description.
        if (s.overrideGraphicsFormat) description.format = s.graphicsFormat;
        cmd.GetTemporaryRT(s.dstTextureId, description, filterMode);
    }

    if (throughTemporary()) {
        cmd.GetTemporaryRT(kTemporaryColorTexture, description, filterMode);
        // The material is applied on this copy only; the copy back is plain, so the effect does
        // not run twice.
        cmd.BlitTarget(source, temporaryColor_, blitMaterial, s.blitMaterialPassIndex);
        cmd.BlitTarget(temporaryColor_, destination);
    } else {
        cmd.BlitTarget(source, destination, blitMaterial, s.blitMaterialPassIndex);
    }

    context.ExecuteCommandBuffer(cmd);
    context.ReleaseCommandBuffer(cmd);
}

void BlitPass::FrameCleanup(engine::CommandBuffer& cmd) {
    if (settings->dstType == Target::TextureID) cmd.ReleaseTemporaryRT(destinationTexture_.name);
    // Relies on source and destination still holding what Execute resolved, so the test gives the
    // same answer as it did there.
    if (throughTemporary()) cmd.ReleaseTemporaryRT(kTemporaryColorTexture);
}

}  // namespace Tamsel
