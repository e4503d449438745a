#pragma once
#include <memory>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/render_backend.h"

namespace engine {

// Draws with OpenGL 3.3 core into the current context's default framebuffer (the screen) or
// into render textures. Needs a current context with GL functions loaded; create() checks
// and returns null (logged) when the shaders cannot be built.
class GlRenderBackend : public RenderBackend {
  public:
    static std::unique_ptr<GlRenderBackend> create(glm::ivec2 screenSize);
    ~GlRenderBackend() override;

    const char* name() const override { return "OpenGL"; }
    glm::ivec2 screenSize() const override { return screen_; }
    // The window reports its drawable size here (in pixels, high-DPI included).
    void setScreenSize(glm::ivec2 size) { screen_ = glm::max(size, glm::ivec2(1)); }
    int shadowMapSize() const { return shadowSize_; }

    void beginFrame() override;
    void renderScene(const ScenePass& pass) override;
    void clear(RenderTexture* target, Color color) override;
    void renderOverlay(const Batch2D& batch, RenderTexture* target) override;
    void blit(const Texture& source, RenderTexture* destination, const Material* material,
              int pass) override;
    void endFrame() override;
    Image readPixels(RenderTexture* target) override;

  private:
    GlRenderBackend() = default;
    bool init(glm::ivec2 screenSize);
    glm::ivec2 bindTarget(RenderTexture* target);
    void renderShadowMap(const ScenePass& pass);
    void drawCommand(const DrawCommand& c, std::span<const Mat4> instances, bool shadowPass);
    void setMaterial(const Material& m, bool receiveShadows);
    void blitPass(const Material* material, int pass);

    glm::ivec2 screen_{1, 1};
    int64_t frame_ = 0;
    std::unique_ptr<GlResources> resources_;
    GlProgram scene_, shadow_, overlay_, blit_;
    GLuint instanceBuffer_ = 0;
    GLuint overlayVao_ = 0, overlayVertices_ = 0, overlayIndices_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowMap_ = 0;
    int shadowSize_ = 2048;
    std::unique_ptr<Texture2D> white_;
    bool reportedError_ = false;

    // Uniform locations of the scene program.
    struct {
        GLint viewProjection, shadowMatrix, uvTransform, flipV, color, texture, shadowMap, mode,
            receiveShadows, toLight, lightColor, ambientSky, ambientGround, shadowStrength,
            shadowTexel, clipPlane;
    } u_{};
    GLint shadowLightMatrix_ = -1;
    GLint overlayScreen_ = -1, overlayTexture_ = -1, overlayFlipV_ = -1;
    struct {
        GLint flipV, source, effect, color, intensity, radius;
    } blitU_{};
    GLuint blitVao_ = 0;
    bool shadowsThisPass_ = false;
};

}  // namespace engine
