#pragma once
#include <span>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/overlay/batch_2d.h"
#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine {

// Where and how one camera draws.
struct ViewSetup {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 cameraPosition{0, 0, 0};
    Color clearColor{0, 0, 0, 1};
    RenderTexture* target = nullptr;  // null: the screen
    int width = 1;
    int height = 1;
};

struct LightSetup {
    Vec3 direction{0, -1, 0};  // the way the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1;
    Color ambientSky{0.36f, 0.39f, 0.45f, 1};
    Color ambientGround{0.2f, 0.19f, 0.17f, 1};
    bool shadows = false;
    float shadowStrength = 0.6f;
    Mat4 shadowMatrix{1};  // world to the light's clip space
};

// One camera's scene, culled and sorted: opaque front to back, transparent back to front.
struct ScenePass {
    ViewSetup view;
    LightSetup light;
    std::span<const DrawCommand> opaque;
    std::span<const DrawCommand> transparent;
    std::span<const DrawCommand> shadowCasters;
    std::span<const Mat4> instances;
};

// Executes frames that the render service has prepared. The null backend counts what would be
// drawn; the GL backend draws it.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Pixel size of the screen.
    virtual glm::ivec2 screenSize() const = 0;
    // Whether the scene's vertices are read (false: only the draws and their counts are).
    virtual bool readsGeometry() const { return true; }
    // Whether frames are prepared for it at all (false: the render service does no drawing
    // work, not even collecting or counting).
    virtual bool takesFrames() const { return true; }

    virtual void beginFrame() { stats_ = {}; }
    virtual void renderScene(const ScenePass& pass) = 0;
    // Fills a target with one colour (a frame without a camera).
    virtual void clear(RenderTexture* target, Color color) = 0;
    // Screen-space drawing over the screen (or a target), in its pixels.
    virtual void renderOverlay(const Batch2D& batch, RenderTexture* target) = 0;
    // A full-screen copy of a texture into a target (null: the screen), through a material's
    // pass (-1: each pass in turn) or plainly without one.
    virtual void blit(const Texture& source, RenderTexture* destination, const Material* material,
                      int pass) = 0;
    virtual void endFrame() {}
    // The pixels last drawn into a target (null: the screen), rows from the top; empty when
    // the backend keeps no pixels.
    virtual Image readPixels(RenderTexture* target) = 0;

    const RenderStats& stats() const { return stats_; }

  protected:
    enum class CallKind { Scene, Shadow, Overlay, Blit };
    void countCall(CallKind kind, int64_t triangles, uint32_t instances);
    // The calls a scene pass makes, in the order a drawing backend makes them.
    void countScenePass(const ScenePass& pass);
    void countOverlay(const Batch2D& batch);

    RenderStats stats_;
};

// Headless: nothing is drawn. Idle, it takes no frames, so a headless run spends nothing on
// drawing (no scene collected, no UI draw list, no text laid out, no font baked); counting, it
// takes every frame and counts what a drawing backend would draw (tests and benchmarks of
// drawing ask for that). Its screen is the runtime's screen settings when given (so it
// follows changes to them), else a fixed size.
class NullRenderBackend : public RenderBackend {
  public:
    enum class Mode { Idle, Counting };

    explicit NullRenderBackend(glm::ivec2 screenSize = {1280, 720}, Mode mode = Mode::Idle)
        : screen_(screenSize), mode_(mode) {}
    explicit NullRenderBackend(const ScreenSettings& follow, Mode mode = Mode::Idle)
        : follow_(&follow), mode_(mode) {}
    const char* name() const override { return "null"; }
    bool readsGeometry() const override { return false; }
    bool takesFrames() const override { return mode_ == Mode::Counting; }
    glm::ivec2 screenSize() const override {
        return follow_ ? glm::max(glm::ivec2(follow_->width, follow_->height), glm::ivec2(1))
                       : screen_;
    }

    void renderScene(const ScenePass& pass) override { countScenePass(pass); }
    void clear(RenderTexture*, Color) override {}
    void renderOverlay(const Batch2D& batch, RenderTexture*) override { countOverlay(batch); }
    void blit(const Texture&, RenderTexture*, const Material* material, int pass) override;
    Image readPixels(RenderTexture*) override { return {}; }

  private:
    glm::ivec2 screen_{1280, 720};
    const ScreenSettings* follow_ = nullptr;
    Mode mode_ = Mode::Idle;
};

}  // namespace engine
