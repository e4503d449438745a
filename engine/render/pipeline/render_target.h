#pragma once
#include <string>

#include "engine/render/texture.h"

namespace engine {

// Points in a camera's frame where custom passes run, in frame order. The scene is drawn as
// one step, so every pass runs after it, in the order of these values.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    AfterRenderingSkybox = 400,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

enum class GraphicsFormat { None, R8G8B8A8_UNorm, R8G8B8A8_SRGB, R16G16B16A16_SFloat };
// The colour format cameras render into when nothing else is asked for.
constexpr GraphicsFormat defaultLdrFormat() {
    return GraphicsFormat::R8G8B8A8_UNorm;
}

// The size and format of a target to allocate.
struct TargetDescription {
    int width = 1;
    int height = 1;
    int depthBits = 24;
    GraphicsFormat format = defaultLdrFormat();
    bool operator==(const TargetDescription&) const = default;
};

// Names a target in a command buffer: the camera's colour target, a texture by global name
// (a temporary target or a global texture), or a given render texture.
struct RenderTarget {
    enum class Kind { None, CameraColor, Named, Texture };
    Kind kind = Kind::None;
    std::string name;
    RenderTexture* texture = nullptr;

    static RenderTarget cameraColor() { return {Kind::CameraColor, {}, nullptr}; }
    static RenderTarget named(std::string name) { return {Kind::Named, std::move(name), nullptr}; }
    static RenderTarget of(RenderTexture* texture) { return {Kind::Texture, {}, texture}; }

    bool empty() const { return kind == Kind::None || (kind == Kind::Texture && !texture); }
    // "camera", the name, or the texture's name, for logs and records.
    std::string label() const;
    bool operator==(const RenderTarget& o) const {
        return kind == o.kind && name == o.name && texture == o.texture;
    }
};

}  // namespace engine
