/*
 * Runs whole frames on the counting null backend to check pass scheduling, blits, temporary
 * targets and quality levels. A scripted feature sits in the scene's renderer asset and enqueues
 * its passes, and each pass hands a command buffer to a callback supplied by the test. The feature
 * and its callbacks must be in place before the frame runs. Results are then read from the log,
 * the frame's blit list, the target counters or the draw statistics.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/pipeline/command_buffer.h"
#include "engine/render/pipeline/render_context.h"
#include "engine/render/render_quality.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using rendertest::RenderScene;

namespace {

// A pass that records a command buffer of the test's making.
struct ScriptedPass : RenderPass {
    // Must be set before the frame, since calling an empty std::function throws.
    std::function<void(CommandBuffer&)> record;
    void Execute(RenderContext& context, RenderingData&) override {
        CommandBuffer& cmd = context.GetCommandBuffer("scripted");
        record(cmd);
        // Executed before it is released, as the buffer goes back to the context and must not be
        // used afterwards.
        context.ExecuteCommandBuffer(cmd);
        context.ReleaseCommandBuffer(cmd);
    }
};

struct ScriptedFeature : RendererFeature {
    // The renderer is given pointers to these elements, so the vector must not be resized while
    // passes are queued.
    std::vector<ScriptedPass> passes;
    void Create() override {}
    void AddRenderPasses(CameraRenderer& renderer, RenderingData&) override {
        for (ScriptedPass& p : passes) renderer.EnqueuePass(&p);
    }
    const char* typeName() const override { return "ScriptedFeature"; }
};

// Replaces the scene's renderer asset. The feature is shared with the caller, who can still fill
// in its passes after it has been added.
std::shared_ptr<ScriptedFeature> install(RenderScene& s) {
    auto f = std::make_shared<ScriptedFeature>();
    s.render().rendererAsset = std::make_shared<RendererAsset>();
    s.render().rendererAsset->addFeature(f);
    return f;
}

TEST(RenderPipeline, PassesRunInEventOrderWhateverOrderTheyWereQueued) {
    RenderScene s;
    auto f = install(s);
    f->passes.resize(3);
    std::vector<std::string> ran;
    RenderPassEvent events[] = {RenderPassEvent::AfterRendering,
                                RenderPassEvent::AfterRenderingOpaques,
                                RenderPassEvent::BeforeRenderingPostProcessing};
    for (int i = 0; i < 3; ++i) {
        f->passes[size_t(i)].renderPassEvent = events[i];
        // The index is captured by value because the callback runs during the frame, after the
        // loop has ended.
        f->passes[size_t(i)].record = [&ran, i](CommandBuffer&) {
            ran.push_back(std::to_string(i));
        };
    }
    s.rt.frame(1.0f / 60);
    // Pass 1 follows the opaques, pass 2 comes before post-processing and pass 0 after everything,
    // hence 1, 2, 0.
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "0"}));
}

TEST(RenderPipeline, CopiesThatCannotBeMadeAreReportedAndSkipped) {
    struct Case {
        RenderTarget source, destination;
        const char* message;
    };
    // Held here for the whole test because the cases refer to it by raw pointer.
    auto picture = std::make_shared<RenderTexture>(8, 8, 0, "Picture");
    std::vector<Case> cases = {
        {RenderTarget::named("_Nowhere"), RenderTarget::cameraColor(),
         "source \"_Nowhere\" names no texture"},
        {RenderTarget::cameraColor(), RenderTarget::named("_Nowhere"),
         "destination \"_Nowhere\" names no render target"},
        {RenderTarget::of(picture.get()), RenderTarget::of(picture.get()), "are the same texture"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so neither its passes nor its blit list carry over.
        RenderScene s;
        auto f = install(s);
        f->passes.resize(1);
        f->passes[0].record = [&c](CommandBuffer& cmd) { cmd.BlitTarget(c.source, c.destination); };
        ScopedLogCapture log;
        s.rt.frame(1.0f / 60);
        EXPECT_TRUE(log->contains(c.message)) << c.message;
        EXPECT_TRUE(s.render().lastFrameBlits().empty());
    }
}

TEST(RenderPipeline, GlobalTexturesAndTemporaryTargetsResolveByName) {
    RenderScene s;
    auto f = install(s);
    s.render().globals().setTexture("_Noise", Texture2D::solid({1, 0, 0, 1}));
    f->passes.resize(1);
    f->passes[0].record = [](CommandBuffer& cmd) {
        // Half of the fixture's default 320 x 240 screen. The target has to exist before the first
        // blit can find it by name, and that blit fills it before the second reads it.
        cmd.GetTemporaryRT("_Half", {160, 120, 0, defaultLdrFormat()}, FilterMode::Bilinear);
        cmd.BlitTarget(RenderTarget::named("_Noise"), RenderTarget::named("_Half"));
        cmd.BlitTarget(RenderTarget::named("_Half"), RenderTarget::cameraColor());
    };
    s.rt.frame(1.0f / 60);
    ASSERT_EQ(s.render().lastFrameBlits().size(), 2u);
    // Left unreleased by the pass: freed when the camera's passes are done.
    EXPECT_EQ(s.render().temporaryTargets().live(), 0);
    // Counts targets created rather than those still held, so it stays at 1 after the target is
    // freed.
    EXPECT_EQ(s.render().temporaryTargets().allocations(), 1);
}

TEST(RenderQuality, LowerLevelsDrawFewerShadowsAndFewerPixels) {
    RenderScene s;
    s.shape("Floor", PrimitiveType::Box, {0, -0.05f, 0}, {20, 0.1f, 20},
            rendertest::material({1, 1, 1, 1}));
    s.shape("Block", PrimitiveType::Box, {0, 1, 0}, {1, 1, 1}, rendertest::material({1, 0, 0, 1}));
    s.rt.createObject("Sun")->addComponent<Light>()->shadows = true;
    struct Case {
        int level;
        bool shadows;
        glm::ivec2 colorSize;  // (0, 0): drawn straight to the screen
    };
    // One scene steps down through the levels, so each change has to take effect in the next
    // frame. Of the 320 x 240 screen, level 1 draws 0.7 per side, giving 224 x 168, and level 0
    // draws half, giving 160 x 120.
    for (Case c : {Case{5, true, {0, 0}}, Case{3, true, {0, 0}}, Case{1, true, {224, 168}},
                   Case{0, false, {160, 120}}}) {
        s.rt.quality().setLevel(c.level);
        s.rt.frame(1.0f / 60);
        const RenderStats& stats = s.render().lastFrameStats();
        EXPECT_EQ(stats.shadowDrawCalls > 0, c.shadows) << "level " << c.level;
        bool viaTarget = c.colorSize != glm::ivec2(0);
        // A reduced picture needs one blit to reach the screen; drawing straight to the screen
        // needs none.
        EXPECT_EQ(stats.blitDrawCalls, viaTarget ? 1 : 0) << "level " << c.level;
        if (viaTarget) {
            ASSERT_NE(s.render().cameraColorTexture(), nullptr);
            EXPECT_EQ(s.render().cameraColorTexture()->width(), c.colorSize.x);
            EXPECT_EQ(s.render().cameraColorTexture()->height(), c.colorSize.y);
        }
    }
    RenderQuality top = renderQualityFor(5, 6), bottom = renderQualityFor(0, 6);
    EXPECT_GT(top.shadowDistanceScale, bottom.shadowDistanceScale);
}

}  // namespace
