/*
 * Checks that the instancing scene draws thousands of copies in a few calls, and that its slider
 * and its cart work. The batches are inspected after three frames, then the slider is moved up and
 * down, and last the cart is timed along its path. The steps share one runtime, so the later ones
 * start from the crate count set before them.
 */
#include "examples/instancing/instancing_scene.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/mesh/mesh_creator_manager.h"
#include "toolkit/props/path_new_follower.h"
#include "toolkit/props/test_multi_objects.h"

using namespace engine;
using namespace Tamsel;

TEST(InstancingScene, ThousandsOfCopiesInAHandfulOfCallsWithTheSliderSettingTheCrates) {
    Runtime rt;
    rt.system<Assets>().setRoot(TEST_ASSETS_DIR);
    rt.system<RenderSystem>().countHeadlessDraws();
    ScopedLogCapture cap;
    ASSERT_TRUE(buildInstancingScene(rt));
    rt.runFrames(3, 1.0f / 60);
    for (auto& line : cap->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // Grass in four scattered batches, the pillars in one static batch, the crates in one
    // dynamic batch: one call each.
    MeshCreatorManager& manager = *MeshCreatorManager::Instance();
    ASSERT_EQ(manager.batches.size(), 4u);
    for (const MeshItem& item : manager.batches) EXPECT_EQ(item.m4.size(), 1000u);
    ASSERT_EQ(manager.staticBatch.size(), 1u);
    EXPECT_EQ(manager.staticBatch[0]->Count(), 24);
    ASSERT_EQ(manager.dynamicBatch.size(), 1u);
    EXPECT_EQ(manager.dynamicBatch[0]->Count(), 200);
    const RenderStats& stats = rt.system<RenderSystem>().lastFrameStats();
    // 4 grass batches, 1 static and 1 dynamic make 6 calls, which together draw 4224 copies.
    EXPECT_EQ(stats.instancedDrawCalls, 6);
    EXPECT_EQ(stats.instances, 4000 + 24 + 200);
    EXPECT_LT(stats.sceneDrawCalls, 40);

    auto* spawner = rt.findFirst<TestMultiObjects>();
    auto* slider = rt.findFirst<ui::Slider>();
    ASSERT_TRUE(spawner && slider);
    EXPECT_EQ(slider->value(), 200);
    EXPECT_EQ(spawner->countText->text, "Total: 200");
    slider->setValue(static_cast<float>(kMaxCrates));
    // Frames have to run before the batch count and the render statistics are read, as both
    // describe what was last drawn.
    rt.frame(1.0f / 60);
    rt.frame(1.0f / 60);
    EXPECT_EQ(manager.dynamicBatch[0]->Count(), kMaxCrates);
    // More crates lengthen the dynamic batch but add no call.
    EXPECT_EQ(rt.system<RenderSystem>().lastFrameStats().instancedDrawCalls, 6);

    slider->setValue(50);
    // No frame runs after the slider moves, so the crates must be switched on and off within
    // setValue itself.
    int shown = 0;
    for (auto& crate : spawner->allPlayers) shown += crate->activeSelf();
    EXPECT_EQ(shown, 50);

    // The cart keeps riding its loop.
    auto* cart = rt.findFirst<PathNewFollower>();
    const float before = cart->distanceTravelled;
    rt.runSeconds(1, 0.05f);
    // One second in steps of 0.05 s carries the cart 4 units, give or take 0.01.
    EXPECT_NEAR(cart->distanceTravelled - before, 4, 0.01f);
    EXPECT_NEAR(glm::distance(cart->transform().position(),
                              cart->pathComponent->pointAtDistance(cart->distanceTravelled)),
                0, 1e-4f);
}
