/*
 * Runs a custom render pass in a frame to check that full-screen copies do not turn pictures
 * upside down. The test publishes a small texture under a global name and adds a feature to the
 * renderer asset; while the frame is drawn, the feature queues its pass, which looks the texture
 * up by that name.
 */
#include "engine/render/pipeline/render_context.h"
#include "tests/engine/render/render_fixture.h"

using namespace rendertest;

namespace {

// Copies a global picture over the camera's image.
struct PicturePass : RenderPass {
    void Execute(RenderContext& context, RenderingData&) override {
        CommandBuffer& cmd = context.GetCommandBuffer("picture");
        cmd.BlitTarget(RenderTarget::named("_Picture"), RenderTarget::cameraColor());
        context.ExecuteCommandBuffer(cmd);
        context.ReleaseCommandBuffer(cmd);
    }
};

struct PictureFeature : RendererFeature {
    PicturePass pass;
    void Create() override {}
    void AddRenderPasses(CameraRenderer& renderer, RenderingData&) override {
        // Hands over a bare pointer to a member, so the feature must outlive the frame.
        renderer.EnqueuePass(&pass);
    }
    const char* typeName() const override { return "PictureFeature"; }
};

TEST_F(GlSceneTest, FullScreenCopiesKeepPicturesAndTargetsUpright) {
    // Top half red, bottom half blue, as a picture file would hold it.
    Image picture(2, 2);
    picture.setPixel(0, 0, {1, 0, 0, 1});
    picture.setPixel(1, 0, {1, 0, 0, 1});
    picture.setPixel(0, 1, {0, 0, 1, 1});
    picture.setPixel(1, 1, {0, 0, 1, 1});
    auto texture = std::make_shared<Texture2D>(picture, "_Picture");
    texture->filter = FilterMode::Point;
    scene->render().globals().setTexture("_Picture", texture);
    scene->render().rendererAsset = std::make_shared<RendererAsset>();
    scene->render().rendererAsset->addFeature(std::make_shared<PictureFeature>());

    Image img = drawFrame();
    ASSERT_FALSE(img.empty());
    // Row 0 is the top, so a quarter of the way down is red; a flipped copy would swap both
    // colours.
    EXPECT_LT(distance(img.pixel(img.width / 2, img.height / 4), {1, 0, 0, 1}), 0.02f);
    EXPECT_LT(distance(img.pixel(img.width / 2, img.height * 3 / 4), {0, 0, 1, 1}), 0.02f);
}

}  // namespace
