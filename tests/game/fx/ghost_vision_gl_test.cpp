/*
 * Draws a small lit scene with and without the ghost effect and compares pixels of the frames.
 * Each test builds the scene through setUpScene, takes an ordinary frame as its reference, changes
 * one thing and draws again, so the expected values are relative to that reference.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/fx/ghost_vision.h"
#include "tests/engine/render/render_fixture.h"
#include "toolkit/services/blit.h"

using namespace rendertest;

namespace {

// Rec. 709 weights. They add up to 1, so a grey keeps its own value: 0.8 in all three channels
// gives 0.8.
float luminance(Color c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

class GhostVisionGlTest : public GlSceneTest {
  protected:
    GhostVision* setUpScene() {
        RenderScene& s = *scene;
        s.rt.system<Assets>().setRoot(TEST_ASSETS_DIR);
        s.camera->backgroundColor = {0.8f, 0.8f, 0.8f, 1};
        // Centred at -0.05 with a thickness of 0.1, which puts the floor's top at y = 0, where the
        // block stands.
        s.shape("Floor", PrimitiveType::Box, {0, -0.05f, 0}, {20, 0.1f, 20},
                material({0.9f, 0.85f, 0.7f, 1}));
        s.shape("Block", PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1},
                material({0.9f, 0.2f, 0.2f, 1}));
        return s.rt.createObject("GhostVision")->addComponent<GhostVision>();
    }
};

TEST_F(GhostVisionGlTest, WhileTheGhostWalksTheScreenIsTintedAndItsCornersDarkened) {
    GhostVision* ghost = setUpScene();
    // Fatal, because features()[0] is read next.
    ASSERT_EQ(ghost->features().size(), 2u) << "the renderer asset and its material load";
    auto* tint = dynamic_cast<Tamsel::Blit*>(ghost->features()[0]);
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(tint->settings.blitMaterial, nullptr);
    // Must be drawn before the ghost starts walking, as every later comparison uses it.
    Image plain = drawFrame();
    ghost->SetGhostWalking(true);
    Image haunted = drawFrame();
    ASSERT_FALSE(haunted.empty());
    writePng(haunted, TEST_BINARY_DIR "/ghost_vision.png");

    int w = haunted.width, h = haunted.height;
    // Corners: the vignette takes most of the light away.
    for (glm::ivec2 corner :
         {glm::ivec2(1, 1), glm::ivec2(w - 2, 1), glm::ivec2(1, h - 2), glm::ivec2(w - 2, h - 2)}) {
        // Compared with the same pixel of the plain frame, so the scene's own shade in that corner
        // does not matter.
        EXPECT_LT(luminance(haunted.pixel(corner.x, corner.y)),
                  0.3f * luminance(plain.pixel(corner.x, corner.y)))
            << corner.x << "," << corner.y;
    }
    // The centre is outside the vignette's reach: only the cold tint, which keeps blue and
    // takes red (1 - 0.85 + 0.85 * 0.55 of it stays).
    Color before = plain.pixel(w / 2, h / 2), after = haunted.pixel(w / 2, h / 2);
    EXPECT_NEAR(after.z, before.z, 0.03f);
    EXPECT_NEAR(after.x, before.x * 0.6175f, 0.04f);

    // Off again: the frame is the plain scene.
    ghost->SetGhostWalking(false);
    Image back = drawFrame();
    EXPECT_LT(distance(back.pixel(1, 1), plain.pixel(1, 1)), 0.01f);
    EXPECT_LT(distance(back.pixel(w / 2, h / 2), before), 0.01f);
}

TEST_F(GhostVisionGlTest, ALowQualityLevelDrawsTheSceneSmallerAndStillFillsTheScreen) {
    setUpScene();
    Image full = drawFrame();
    scene->rt.quality().setLevel(0);
    Image reduced = drawFrame();
    ASSERT_EQ(reduced.width, full.width);
    ASSERT_NE(scene->render().cameraColorTexture(), nullptr);
    // The picture keeps its full width while the camera's colour texture has half of it, which
    // shows that the scene was drawn small and then stretched.
    EXPECT_EQ(scene->render().cameraColorTexture()->width(), full.width / 2);
    // The same picture, only softer.
    glm::ivec2 block = scene->pixelOf({0, 0.5f, 0});
    // Looser than the corner's limit, since the block has edges and shading that softening can
    // shift.
    EXPECT_LT(distance(reduced.pixel(block.x, block.y), full.pixel(block.x, block.y)), 0.15f);
    EXPECT_LT(distance(reduced.pixel(2, 2), full.pixel(2, 2)), 0.05f);
}

}  // namespace
