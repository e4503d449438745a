#pragma once
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/pipeline/render_target.h"

namespace Tamsel {

enum class Target { CameraColor = 0, TextureID = 1, RenderTextureObject = 2 };

// What one full-screen copy reads, writes and draws with, as edited in the renderer asset.
struct BlitSettings {
    engine::RenderPassEvent Event = engine::RenderPassEvent::AfterRenderingOpaques;
    engine::MaterialRef blitMaterial;
    // The shader pass drawn; -1 draws every pass.
    int blitMaterialPassIndex = 0;
    bool setInverseViewMatrix = false;
    bool requireDepthNormals = false;

    Target srcType = Target::CameraColor;
    std::string srcTextureId = "_CameraColorTexture";
    std::shared_ptr<engine::RenderTexture> srcTextureObject;

    Target dstType = Target::CameraColor;
    std::string dstTextureId = "_BlitPassTexture";
    std::shared_ptr<engine::RenderTexture> dstTextureObject;

    bool overrideGraphicsFormat = false;
    engine::GraphicsFormat graphicsFormat = engine::GraphicsFormat::None;
};

}  // namespace Tamsel
