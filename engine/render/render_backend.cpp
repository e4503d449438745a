/*
 * Counts draw calls, instances and triangles for the frame statistics. Scene passes, overlay
 * batches and the null backend's blits all end in countCall, which adds to stats_ until beginFrame
 * resets it.
 */
#include "engine/render/render_backend.h"

namespace engine {

void RenderBackend::countCall(CallKind kind, int64_t triangles, uint32_t instances) {
    ++stats_.drawCalls;
    switch (kind) {
        case CallKind::Scene:
            ++stats_.sceneDrawCalls;
            if (instances > 0) {
                ++stats_.instancedDrawCalls;
                stats_.instances += instances;
            }
            break;
        case CallKind::Shadow:
            ++stats_.shadowDrawCalls;
            break;
        case CallKind::Overlay:
            ++stats_.overlayDrawCalls;
            return;
        case CallKind::Blit:
            ++stats_.blitDrawCalls;
            return;
    }
    // Scene and shadow calls get here; overlays and blits have returned. Zero instances means one
    // plain draw: a mesh of 12 triangles adds 12, and with 50 instances 600.
    stats_.triangles += triangles * (instances > 0 ? instances : 1);
}

void RenderBackend::countScenePass(const ScenePass& pass) {
    ++stats_.cameras;
    if (pass.light.shadows) {
        for (const DrawCommand& c : pass.shadowCasters) {
            countCall(CallKind::Shadow, c.mesh->triangleCount(c.subMesh), c.instanceCount);
        }
    }
    for (auto list : {pass.opaque, pass.transparent}) {
        for (const DrawCommand& c : list)
            countCall(CallKind::Scene, c.mesh->triangleCount(c.subMesh), c.instanceCount);
    }
}

void RenderBackend::countOverlay(const Batch2D& batch) {
    for (const Batch2DCommand& c : batch.commands()) {
        if (c.indexCount > 0) countCall(CallKind::Overlay, c.indexCount / 3, 0);
    }
}

void NullRenderBackend::blit(const Texture&, RenderTexture*, const Material* material, int pass) {
    // A negative pass runs the material's passes in turn, one call each; a chosen pass or no
    // material is a single call.
    int calls = material && pass < 0 ? material->passCount() : 1;
    for (int i = 0; i < calls; ++i) countCall(CallKind::Blit, 1, 0);
}

}  // namespace engine
