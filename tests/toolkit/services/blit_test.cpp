/*
 * Runs the Blit render feature in headless frames and checks it through what the render system
 * records: the list of blits, the draw call count, temporary target counts and command buffers in
 * use. BlitScene builds the camera and the renderer asset and applies a test's settings before the
 * feature is added. A test then runs one or more frames and reads the records of the last one. The
 * clamping test needs no scene and calls Create on a bare feature.
 */
#include "toolkit/services/blit.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

using namespace engine;
using Tamsel::Blit;
using Tamsel::Target;

namespace {

// Two passes make 0 and 1 the valid indices, so 1 is the upper bound in the clamping cases.
MaterialRef twoPassMaterial() {
    auto m = std::make_shared<Material>("Ghost", ShaderKind::Unlit);
    m->passes = {"Tint", "Vignette"};
    return m;
}

// A headless camera whose renderer asset holds one Blit feature.
struct BlitScene {
    Runtime rt;
    std::shared_ptr<Blit> blit = std::make_shared<Blit>();

    // The edit is a plain function pointer, so a lambda passed here cannot capture anything. Data
    // it needs must be static or built inside it.
    explicit BlitScene(void (*edit)(Tamsel::BlitSettings&)) {
        SceneObject* c = rt.createObject("Main Camera");
        c->setTag("MainCamera");
        c->addComponent<Camera>();
        c->transform().setPosition({1, 2, 3});
        blit->name = "GhostVision";
        // Settings are complete before addFeature hands the feature to the renderer asset.
        edit(blit->settings);
        render().countHeadlessDraws();
        render().rendererAsset = std::make_shared<RendererAsset>();
        render().rendererAsset->addFeature(blit);
    }
    RenderSystem& render() { return rt.system<RenderSystem>(); }
};

TEST(Blit, CreateClampsThePassIndexToTheMaterialsPasses) {
    struct Case {
        bool material;
        int index, stored;
    };
    // With two passes 7 comes down to 1 and -5 comes up to -1, so -1 is a legal stored value.
    // Without a material the upper bound is still 1, as 5 becomes 1.
    for (Case c : {Case{true, 7, 1}, Case{true, -5, -1}, Case{true, 1, 1}, Case{false, 5, 1},
                   Case{false, -1, -1}}) {
        Blit blit;
        if (c.material) blit.settings.blitMaterial = twoPassMaterial();
        blit.settings.blitMaterialPassIndex = c.index;
        blit.Create();
        EXPECT_EQ(blit.settings.blitMaterialPassIndex, c.stored) << c.index;
        ASSERT_NE(blit.blitPass, nullptr);
        EXPECT_EQ(blit.settings.graphicsFormat, defaultLdrFormat());
    }
}

TEST(Blit, CameraToCameraCopiesThroughTheTemporaryTargetTwice) {
    BlitScene s([](Tamsel::BlitSettings& b) {
        b.blitMaterial = twoPassMaterial();
        b.blitMaterialPassIndex = 1;
    });
    s.rt.frame(1.0f / 60);
    const auto& blits = s.render().lastFrameBlits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].source, "camera");
    EXPECT_EQ(blits[0].destination, "_TemporaryColorTexture");
    EXPECT_EQ(blits[0].material, s.blit->settings.blitMaterial.get());
    EXPECT_EQ(blits[0].pass, 1);
    EXPECT_EQ(blits[1].source, "_TemporaryColorTexture");
    EXPECT_EQ(blits[1].destination, "camera");
    // The copy back has no material, so the effect is applied once and not a second time on the
    // way home.
    EXPECT_EQ(blits[1].material, nullptr);
    // The two copies and the camera's colour target to the screen.
    EXPECT_EQ(s.render().lastFrameStats().blitDrawCalls, 3);
    EXPECT_EQ(s.render().temporaryTargets().live(), 0);
    EXPECT_EQ(s.render().commandBuffers().inUse(), 0);
}

TEST(Blit, ATextureIdDestinationIsAFreshTemporaryTargetEveryFrame) {
    BlitScene s([](Tamsel::BlitSettings& b) {
        b.blitMaterial = twoPassMaterial();
        b.dstType = Target::TextureID;
        b.setInverseViewMatrix = true;
    });
    for (int frame = 1; frame <= 3; ++frame) {
        s.rt.frame(1.0f / 60);
        const auto& blits = s.render().lastFrameBlits();
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].source, "camera");
        EXPECT_EQ(blits[0].destination, "_BlitPassTexture");
        // The count grows 1, 2, 3 with the frames. A target kept from one frame to the next would
        // leave it at 1.
        EXPECT_EQ(s.render().temporaryTargets().allocations(), frame);
        EXPECT_EQ(s.render().temporaryTargets().live(), 0) << "released at the frame's end";
    }
    // The fourth column of an inverse view matrix is the camera's world position, here the (1, 2,
    // 3) set by BlitScene.
    Mat4 inverseView = s.render().globals().matrix("_InverseView");
    EXPECT_NEAR(inverseView[3].x, 1, 1e-4f);
    EXPECT_NEAR(inverseView[3].y, 2, 1e-4f);
    EXPECT_NEAR(inverseView[3].z, 3, 1e-4f);
}

TEST(Blit, ATextureReadAndWrittenByItselfGoesThroughTheTemporaryTarget) {
    // Static storage lets the captureless lambda below name the texture.
    static auto picture = std::make_shared<RenderTexture>(64, 64, 0, "Picture");
    BlitScene s([](Tamsel::BlitSettings& b) {
        b.blitMaterial = twoPassMaterial();
        b.srcType = Target::RenderTextureObject;
        b.srcTextureObject = picture;
        b.dstType = Target::RenderTextureObject;
        b.dstTextureObject = picture;
    });
    s.rt.frame(1.0f / 60);
    const auto& blits = s.render().lastFrameBlits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].source, "Picture");
    EXPECT_EQ(blits[1].destination, "Picture");
}

TEST(Blit, WithoutAMaterialNoPassRunsAndTheWarningComesEveryFrame) {
    ScopedLogCapture log;
    BlitScene s([](Tamsel::BlitSettings&) {});
    s.rt.runFrames(3, 1.0f / 60);
    EXPECT_EQ(log->count("Missing Blit Material. Blit blit pass will not execute. Check for "
                         "missing reference in the assigned renderer."),
              3);
    EXPECT_TRUE(s.render().lastFrameBlits().empty());
    EXPECT_EQ(s.render().lastFrameStats().blitDrawCalls, 0)
        << "the camera draws straight to the screen";
}

TEST(Blit, AnInactiveFeatureAddsNothing) {
    BlitScene s([](Tamsel::BlitSettings& b) { b.blitMaterial = twoPassMaterial(); });
    // The material is set, so a missing material cannot be the reason for the empty blit list.
    s.blit->SetActive(false);
    s.rt.frame(1.0f / 60);
    EXPECT_TRUE(s.render().lastFrameBlits().empty());
}

}  // namespace
