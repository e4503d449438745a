/*
 * Checks the camera's projection and how the brain drives the main camera from virtual cameras.
 * Projection is tested in both directions, from world to screen and back along a ray. The brain
 * tests create cameras and rigs, run frames and then compare the main camera's pose with that of
 * the winning rig. The table-driven test makes one change to a scene that has already run for some
 * frames, so a choice remembered from an earlier frame would be caught if it were not renewed.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"

using namespace engine;

TEST(Camera, WorldRightIsScreenRightAndUpIsUp) {
    Runtime rt;
    auto* cam = rt.createObject("Main Camera")->addComponent<Camera>();
    cam->object().setTag("MainCamera");
    Vec2 centre, right, up;
    // The new camera stands at the origin looking along +z, so a point straight ahead lands at the
    // middle, x = 400 of 800.
    ASSERT_TRUE(cam->worldToScreen({0, 0, 10}, 800, 600, centre));
    ASSERT_TRUE(cam->worldToScreen({1, 0, 10}, 800, 600, right));
    ASSERT_TRUE(cam->worldToScreen({0, 1, 10}, 800, 600, up));
    EXPECT_NEAR(centre.x, 400, 0.5f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_LT(up.y, centre.y);  // screen y grows downwards
    Vec3 o, d;
    cam->screenRay(right, 800, 600, o, d);
    // Follows the ray to the plane z = 10, where the projected point lay; coming back to x = 1
    // shows that screenRay undoes worldToScreen.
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
    // Asking for the system creates it, and rt.frame then lets it move the camera.
    rt.system<CameraBrain>();
    rt.frame(0.02f);
    Vec3 p = cam->transform().position();
    // The target's (3, 0, 4) plus the offset (0, 5, -5) gives (3, 5, -1), and from there the way
    // back to the target is (0, -5, 5).
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
    EXPECT_NEAR(p.z, -1, 1e-4f);
    // For two unit vectors a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(Vec3(0, -5, 5))), 1, 1e-4f);
    EXPECT_EQ(cam->fieldOfView, 35);
}

namespace {

// Two cameras (the second tagged as the main one) and two rigs standing still at places of
// their own, run for a few frames so that whatever is kept between frames has been kept.
struct CameraScene {
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // ones below create their objects in it.
    Runtime rt;
    Camera* plain = rt.createObject("plain camera")->addComponent<Camera>();
    Camera* tagged = rt.createObject("tagged camera")->addComponent<Camera>();
    VirtualCamera* low = rig("low rig", 10, {1, 2, 3});
    VirtualCamera* high = rig("high rig", 20, {4, 5, 6});

    CameraScene() {
        tagged->object().setTag("MainCamera");
        rt.system<CameraBrain>();
        rt.runFrames(3, 0.02f);
    }
    // Called from member initialisers before the constructor body runs, so it may use rt but not
    // the members declared after the one being set. The higher priority wins, so at rest the high
    // rig's 20 beats the low rig's 10.
    VirtualCamera* rig(const char* name, int priority, Vec3 at) {
        auto* v = rt.createObject(name)->addComponent<VirtualCamera>();
        v->priority = priority;
        v->transform().setPosition(at);
        return v;
    }
};

}  // namespace

TEST(Camera, TheNextFrameSeesCamerasAndRigsThatCameWentOrSwitched) {
    struct Case {
        const char* change;
        std::function<void(CameraScene&)> apply;
        // Which camera is the main one and which rig it shows: 0 the first named in the
        // scene, 1 the second, 2 one the change made.
        int camera, rig;
    };
    // Filled in by the cases that add something, through their reference captures, and cleared
    // each round because the objects die with that round's scene.
    VirtualCamera* added = nullptr;
    Camera* addedCamera = nullptr;
    // Without a change the answer is 1, 1: the tagged camera and the high rig. When no tagged
    // camera is usable, the plain one takes over.
    const Case cases[] = {
        {"nothing", [](CameraScene&) {}, 1, 1},
        {"main camera disabled", [](CameraScene& s) { s.tagged->setEnabled(false); }, 0, 1},
        {"main camera's object deactivated",
         [](CameraScene& s) { s.tagged->object().setActive(false); }, 0, 1},
        // Destroyed at the end of the frame that asks for it.
        {"main camera destroyed",
         [](CameraScene& s) {
             // Removes the camera component and not its object, unlike the rig case below, which
             // destroys the whole object.
             s.rt.destroy(s.tagged);
             s.rt.frame(0.02f);
         },
         0, 1},
        {"main camera's tag taken away",
         [](CameraScene& s) { s.tagged->object().setTag("Untagged"); }, 0, 1},
        {"main camera enabled again",
         [](CameraScene& s) {
             // The frame in between lets the brain see the camera off; switching twice within one
             // frame would test nothing.
             s.tagged->setEnabled(false);
             s.rt.frame(0.02f);
             s.tagged->setEnabled(true);
         },
         1, 1},
        {"tagged camera added while the main one is off",
         [&](CameraScene& s) {
             s.tagged->setEnabled(false);
             s.rt.frame(0.02f);
             addedCamera = s.rt.createObject("new camera")->addComponent<Camera>();
             addedCamera->object().setTag("MainCamera");
         },
         2, 1},
        {"high rig disabled", [](CameraScene& s) { s.high->setEnabled(false); }, 1, 0},
        {"high rig's object deactivated", [](CameraScene& s) { s.high->object().setActive(false); },
         1, 0},
        {"high rig destroyed",
         [](CameraScene& s) {
             s.rt.destroy(&s.high->object());
             s.rt.frame(0.02f);
         },
         1, 0},
        {"high rig enabled again",
         [](CameraScene& s) {
             s.high->setEnabled(false);
             s.rt.frame(0.02f);
             s.high->setEnabled(true);
         },
         1, 1},
        {"higher rig added",
         [&](CameraScene& s) {
             added = s.rig("new rig", 30, {7, 8, 9});
         },
         1, 2},
        {"low rig raised above", [](CameraScene& s) { s.low->priority = 40; }, 1, 0},
    };
    for (const Case& c : cases) {
        CameraScene s;
        added = nullptr;
        addedCamera = nullptr;
        c.apply(s);
        s.rt.frame(0.02f);
        // The case's numbers index these arrays, so the order must match the meaning of 0, 1 and
        // 2.
        const Camera* cameras[] = {s.plain, s.tagged, addedCamera};
        const VirtualCamera* rigs[] = {s.low, s.high, added};
        Camera* main = Camera::main(s.rt);
        // An assertion that ends the test on a mismatch, since main is dereferenced below.
        ASSERT_EQ(main, cameras[c.camera]) << c.change;
        ASSERT_EQ(s.rt.system<CameraBrain>().active(), rigs[c.rig]) << c.change;
        const Vec3 seen = main->transform().position(), rig = rigs[c.rig]->transform().position();
        EXPECT_NEAR(glm::distance(seen, rig), 0, 1e-5f) << c.change;
    }
}
