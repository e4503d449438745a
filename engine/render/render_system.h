#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/overlay/batch_2d.h"
#include "engine/render/pipeline/camera_renderer.h"
#include "engine/render/pipeline/command_buffer.h"
#include "engine/render/pipeline/global_shader_values.h"
#include "engine/render/pipeline/render_context.h"
#include "engine/render/pipeline/renderer_asset.h"
#include "engine/render/pipeline/temporary_targets.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_library.h"

namespace engine {

class Camera;
class Renderer;

// Light and shading of the scene as a whole.
struct RenderEnvironment {
    Color ambientSky{0.36f, 0.39f, 0.45f, 1};
    Color ambientGround{0.2f, 0.19f, 0.17f, 1};
    // Used when the scene has no live Light: a key light from above and behind the left
    // shoulder, so shapes still read.
    Vec3 fallbackLightEuler{50, -30, 0};
    // Farthest reach of shadows from the camera's view, in world units.
    float shadowDistance = 40;
};

// The drawing service: every frame, in the draw phase (after the camera brain has placed the
// main camera), it gathers the live renderers and the draws queued during the frame, culls
// them per camera, sorts them and hands them to the backend, then draws the screen overlays.
// Cameras with a target texture draw into it first, then the main camera draws the screen.
// The backend is the null one until a window installs a real one; the null backend takes no
// frames (headless runs do no drawing work) unless headless counting is asked for.
//
// The renderer asset's features add custom passes to every camera's frame. A screen camera
// with passes (or drawn below full resolution by the quality level) draws the scene into its
// own colour target, runs the passes, then copies that target to the screen.
class RenderSystem : public System {
  public:
    // Most copies one instanced draw takes.
    static constexpr int kMaxInstancesPerCall = 1023;

    explicit RenderSystem(Runtime& rt);
    ~RenderSystem() override;

    // Null: the null backend again.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    // Without a drawing backend, prepares every frame anyway and counts what would be drawn
    // (lastFrameStats), for tests and benchmarks of drawing; off, headless frames draw nothing.
    void countHeadlessDraws(bool on = true);
    // Whether frames are drawn (or counted) at all.
    bool drawsFrames() const { return backend_->takesFrames(); }
    glm::ivec2 screenSize() const { return backend_->screenSize(); }

    RenderEnvironment environment;
    // Textures by name, for UI images and data files.
    TextureLibrary& textures() { return textures_; }

    // --- Custom passes
    std::shared_ptr<RendererAsset> rendererAsset;
    GlobalShaderValues& globals() { return globals_; }
    TemporaryTargets& temporaryTargets() { return temporaries_; }
    CommandBufferPool& commandBuffers() { return commandBuffers_; }
    // The copies the passes made in the last frame, in order.
    const std::vector<BlitRecord>& lastFrameBlits() const { return blits_; }
    // The colour target a screen camera last drew into (null when it drew to the screen).
    RenderTexture* cameraColorTexture() const { return cameraColor_.get(); }

    // --- Draws for the current frame only (from per-frame or after-update hooks); they are
    // dropped when the next frame begins
    void drawMesh(std::shared_ptr<const Mesh> mesh, int subMesh, MaterialRef material,
                  const Mat4& matrix, bool castShadows = true);
    // One call drawing a copy of the sub-mesh at each matrix. More than kMaxInstancesPerCall
    // matrices is an error: logged, nothing drawn, false returned.
    bool drawMeshInstanced(std::shared_ptr<const Mesh> mesh, int subMesh, MaterialRef material,
                           std::span<const Mat4> matrices, bool castShadows = true);

    // --- Screen-space layers, drawn over the scene in ascending order (the UI at 0, the
    // on-screen joystick at 1000)
    using OverlayFn = std::function<void(Batch2D& batch, glm::ivec2 screenSize)>;
    int addOverlay(OverlayFn draw, int order = 0);
    void removeOverlay(int id);

    // Draws a frame now (nothing without a backend that takes frames). The draw phase calls
    // it; call it directly to redraw without running a frame (a paused game).
    void render();
    // When false, the draw phase skips drawing (headless runs that want no cost at all).
    bool drawEveryFrame = true;

    const RenderStats& lastFrameStats() const { return stats_; }
    // The last frame's pixels (null: the screen), rows from the top; empty with the null backend.
    Image readPixels(RenderTexture* target = nullptr) { return backend_->readPixels(target); }
    // The last frame as a PNG file; false, with the reason logged, when it cannot be written.
    bool saveScreenshot(const std::string& path);

    // Renderers report themselves while live.
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    int rendererCount() const { return static_cast<int>(renderers_.size()); }

    void onSceneUnloading(Scene&) override;

  private:
    struct QueuedDraw {
        std::shared_ptr<const Mesh> mesh;
        MaterialRef material;
        int subMesh = 0;
        Mat4 matrix{1};
        uint32_t firstInstance = 0;
        uint32_t instanceCount = 0;
        bool castShadows = true;
    };
    struct Overlay {
        int id;
        int order;
        OverlayFn draw;
    };

    void collectFrame();
    void renderCamera(Camera& camera, RenderTexture* target);
    void drawScene(Camera& camera, const ViewSetup& view);
    RenderTexture* screenColorTarget(glm::ivec2 size);
    void runPasses(RenderingData& data, const std::shared_ptr<RenderTexture>& color);
    LightSetup lightFor(const ViewSetup& view, std::span<const DrawCommand> visible) const;
    void drawOverlays();
    void dropDrawnQueue();

    std::unique_ptr<RenderBackend> nullBackend() const;

    Runtime& rt_;
    bool countHeadless_ = false;
    std::unique_ptr<RenderBackend> backend_;
    TextureLibrary textures_;
    std::vector<Renderer*> renderers_;
    std::vector<QueuedDraw> queued_;
    std::vector<Mat4> queuedInstances_;
    size_t drawnQueued_ = 0;  // how many queued draws the last render drew
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;

    DrawList frame_;                       // everything drawable this frame, world space
    std::vector<Camera*> textureCameras_;  // this frame's cameras drawing into their textures
    std::vector<DrawCommand> opaque_, transparent_, casters_;
    Batch2D batch_;
    RenderStats stats_;

    CameraRenderer cameraRenderer_;
    TemporaryTargets temporaries_;
    GlobalShaderValues globals_;
    CommandBufferPool commandBuffers_;
    std::vector<BlitRecord> blits_;
    std::shared_ptr<RenderTexture> cameraColor_;
};

}  // namespace engine
