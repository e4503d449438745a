#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"

using namespace engine;

TEST(Camera, WorldRightIsScreenRightAndUpIsUp) {
    Runtime rt;
    auto* cam = rt.createObject("Main Camera")->addComponent<Camera>();
    cam->object().setTag("MainCamera");
    Vec2 centre, right, up;
    ASSERT_TRUE(cam->worldToScreen({0, 0, 10}, 800, 600, centre));
    ASSERT_TRUE(cam->worldToScreen({1, 0, 10}, 800, 600, right));
    ASSERT_TRUE(cam->worldToScreen({0, 1, 10}, 800, 600, up));
    EXPECT_NEAR(centre.x, 400, 0.5f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_LT(up.y, centre.y);  // screen y grows downwards
    Vec3 o, d;
    cam->screenRay(right, 800, 600, o, d);
    Vec3 hit = o + d * ((10 - o.z) / d.z);
    EXPECT_NEAR(hit.x, 1, 1e-3f);
}

TEST(Camera, BrainPutsTheMainCameraOnTheFollowingRig) {
    Runtime rt;
    auto* cam = rt.createObject("Main Camera")->addComponent<Camera>();
    SceneObject* target = rt.createObject("target");
    target->transform().setPosition({3, 0, 4});
    auto* v = rt.createObject("vcam")->addComponent<VirtualCamera>();
    v->Follow(&target->transform());
    v->LookAt(&target->transform());
    v->followOffset = {0, 5, -5};
    v->lens.fieldOfView = 35;
    rt.system<CameraBrain>();
    rt.frame(0.02f);
    Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
    EXPECT_NEAR(p.z, -1, 1e-4f);
    EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(Vec3(0, -5, 5))), 1, 1e-4f);
    EXPECT_EQ(cam->fieldOfView, 35);
}
