#pragma once
#include <string>

#include "engine/render/pipeline/render_target.h"

namespace engine {

class CameraRenderer;
class CommandBuffer;
class RenderContext;
struct RenderingData;

// Extra inputs a pass can ask the camera to render for it.
enum class PassInput : unsigned { None = 0, Depth = 1, Normal = 2, Color = 4 };
constexpr PassInput operator|(PassInput a, PassInput b) {
    return PassInput(unsigned(a) | unsigned(b));
}
constexpr bool has(PassInput set, PassInput flag) {
    return (unsigned(set) & unsigned(flag)) != 0;
}

// A custom step of a camera's frame, queued by a renderer feature for one camera and frame.
class RenderPass {
  public:
    virtual ~RenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    void ConfigureInput(PassInput input) { input_ = input; }
    PassInput input() const { return input_; }

    virtual void Execute(RenderContext& context, RenderingData& data) = 0;
    // After the camera's passes have run: release what Execute allocated.
    virtual void FrameCleanup(CommandBuffer&) {}

  private:
    PassInput input_ = PassInput::None;
};

// A piece of the renderer asset that adds passes to every camera's frame.
class RendererFeature {
  public:
    virtual ~RendererFeature() = default;

    // The feature's object name in the renderer asset.
    std::string name;
    bool isActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    // Made or changed: rebuild the passes from the settings.
    virtual void Create() = 0;
    // Once per camera per frame: queue passes on the camera's renderer.
    virtual void AddRenderPasses(CameraRenderer& renderer, RenderingData& data) = 0;
    // The type's own name, for messages.
    virtual const char* typeName() const = 0;

  private:
    bool active_ = true;
};

}  // namespace engine
