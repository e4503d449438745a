#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/render/pipeline/render_pass.h"

namespace engine {

class Camera;

// What passes learn about the camera being drawn.
struct CameraData {
    Camera* camera = nullptr;
    // The camera colour target's size and format.
    TargetDescription cameraTargetDescriptor;
    Mat4 cameraToWorld{1};
    Mat4 view{1};
    Mat4 projection{1};
};

struct RenderingData {
    CameraData cameraData;
};

// One camera's frame as the features see it: its colour target and the queue of passes they
// add. Made afresh for every camera every frame.
class CameraRenderer {
  public:
    RenderTarget cameraColorTarget() const { return RenderTarget::cameraColor(); }
    void EnqueuePass(RenderPass* pass);

    // The queue in running order (by event; equal events in the order queued).
    const std::vector<RenderPass*>& passes() const { return passes_; }
    // The inputs the queued passes asked for.
    PassInput requiredInputs() const;
    void clear() { passes_.clear(); }

  private:
    std::vector<RenderPass*> passes_;
};

}  // namespace engine
