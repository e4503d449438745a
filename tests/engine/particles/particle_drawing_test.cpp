/*
 * Runs the particle and trail renderers without a display and checks draw counts, instance
 * matrices and the number of trail points. The fixture places a camera that looks at the origin
 * and turns on draw counting before a test adds its objects. Results are read from stats() after a
 * frame, or directly from the renderer under test.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

class ParticleDrawingTest : public ::testing::Test {
  protected:
    ParticleDrawingTest() {
        SceneObject* eye = rt.createObject("Camera");
        eye->transform().setPosition({0, 2, -10});
        eye->transform().lookAt(Vec3(0));
        camera = eye->addComponent<Camera>();
        rt.system<RenderSystem>().countHeadlessDraws();  // the null backend counts the draws
    }
    // Describes the last frame run, so a change such as clear() shows here after another frame.
    const RenderStats& stats() { return rt.system<RenderSystem>().lastFrameStats(); }

    Runtime rt;
    Camera* camera = nullptr;
};

TEST_F(ParticleDrawingTest, ParticlesAreCameraFacingQuadsInInstancedCallsOfAtMostTheLimit) {
    SceneObject* o = rt.createObject("Sparks");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // Well above the 1500 emitted below, so the cap takes none of them away.
    ps->main.maxParticles = 5000;
    ps->main.startSpeed.setConstant(0);
    ps->main.startSize.setConstant(0.25f);
    ps->shape.radius = 0.5f;
    o->addComponent<ParticleRenderer>();
    ps->emit(1500);
    rt.frame(0.02f);

    EXPECT_EQ(stats().instancedDrawCalls, 2);  // 1023 + 477
    EXPECT_EQ(stats().instances, 1500);

    // Each quad is turned as the camera is and sized as its particle.
    DrawList list;
    o->getComponent<ParticleRenderer>()->collect(list);
    ASSERT_EQ(list.instances.size(), 1500u);
    // Compares instance 0 with particle 0, so it relies on collect() keeping the particles' order.
    Mat4 expected =
        trsMatrix(ps->particles()[0].position, camera->transform().rotation(), Vec3(0.25f));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(list.instances[0][c][r], expected[c][r], 1e-5f);
    }

    ps->clear();
    rt.frame(0.02f);
    EXPECT_EQ(stats().instances, 0);
}

TEST_F(ParticleDrawingTest, TrailKeepsRecentSpacedPointsUntilCleared) {
    SceneObject* o = rt.createObject("Bomb");
    auto* trail = o->addComponent<TrailRenderer>();
    trail->time = 0.2f;
    trail->minVertexDistance = 0.5f;
    // At 0.2 and 0.4 from the last point the object is still too near; at 0.6 it passes 0.5. The
    // ten frames take 0.2 s, no longer than a point lasts.
    for (int i = 0; i < 10; ++i) {
        o->transform().translate({0.2f, 0, 0}, true);
        rt.frame(0.02f);
    }
    // 2 units in steps of 0.2, a point every 0.5 at the least: every third frame.
    EXPECT_EQ(trail->positionCount(), 4);
    // 15 frames are 0.3 s, longer than the 0.2 s a point is kept.
    rt.runFrames(15, 0.02f);  // standing still: the old points age out, one marks the spot
    EXPECT_EQ(trail->positionCount(), 1);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
