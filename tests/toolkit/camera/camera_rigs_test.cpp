/*
 * Steps the rigs that move, zoom and switch a VirtualCamera through a small scene, in fixed frames
 * of 0.02 s. Each test builds a RigScene, adds a rig component, calls its public methods and reads
 * back the rig or the lens. Simulated time passes only inside frame, runFrames and runSeconds, so
 * anything checked without such a call in between is what the rig did at once. The settings store
 * of the scene outlives a single rig, which lets a second rig pick up what the first one saved.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/camera/camera_manager.h"
#include "toolkit/camera/close_shot_camera.h"

using namespace engine;

namespace {

// Owns the runtime, a settings store on a temporary file and one virtual camera. The process id in
// the file name keeps test processes running side by side apart, and removing the file before the
// store opens stops leftovers from deciding a result. The lens starts at 40 so that it differs
// from the fixed 60 the lens test expects at its end.
struct RigScene {
    RigScene() {
        file = std::filesystem::temp_directory_path() /
               ("camera-rigs-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file);
        store = std::make_shared<SettingsStore>(file);
        rt.setSettingsStore(store);
        vcam = rt.createObject("VirtualCamera")->addComponent<VirtualCamera>();
        vcam->lens.fieldOfView = 40;
    }
    ~RigScene() { std::filesystem::remove(file); }
    SceneObject* at(const char* name, Vec3 p) {
        SceneObject* o = rt.createObject(name);
        o->transform().setPosition(p);
        return o;
    }
    Runtime rt;
    std::filesystem::path file;
    std::shared_ptr<SettingsStore> store;
    VirtualCamera* vcam;
};

}  // namespace

TEST(CameraManager, FollowsSmoothlyOnTheGroundPlaneTheMidpointAndTheOverride) {
    RigScene s;
    auto* rig = s.at("Rig", {0, 3, 0})->addComponent<Tamsel::CameraManager>();
    rig->myCamera = s.vcam;
    SceneObject* p1 = s.at("P1", {10, 0, 0});
    rig->Player(&p1->transform());
    s.rt.frame(0.02f);
    // One frame moves smooth * dt = 30% of the way; the rig keeps its own height.
    EXPECT_NEAR(rig->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rig->transform().position().y, 3.0f, 1e-5f);
    EXPECT_EQ(s.vcam->Follow(), &rig->transform());

    SceneObject* p2 = s.at("P2", {10, 0, 10});
    // With two players the goal is their midpoint, here z = (0 + 10) / 2 = 5. Closing 30% of the
    // gap per frame leaves 0.7^200 of it after 200 frames, far below the tolerance.
    rig->player2 = p2;
    s.rt.runFrames(200, 0.02f);
    EXPECT_NEAR(rig->transform().position().z, 5.0f, 1e-2f);
    SceneObject* tmp = s.at("Temp", {-4, 0, -4});
    // Both players are still set, so reaching x = -4 rather than 10 shows that the override wins
    // over the midpoint.
    rig->Temporary(&tmp->transform());
    s.rt.runFrames(200, 0.02f);
    EXPECT_NEAR(rig->transform().position().x, -4.0f, 1e-2f);
}

TEST(CameraManager, LensEffects) {
    RigScene s;
    auto* rig = s.at("Rig", {0, 3, 0})->addComponent<Tamsel::CameraManager>();
    rig->myCamera = s.vcam;
    // The rig needs this frame before any effect: after it defaultV holds the 40 of the lens, the
    // base of the zoom below.
    s.rt.frame(0.02f);
    EXPECT_EQ(rig->defaultV, 40);

    rig->ZoomOut(0.5f, 10, 0, false);
    s.rt.runSeconds(0.5f, 0.02f);
    EXPECT_NEAR(s.vcam->lens.fieldOfView, 50, 1e-3f);
    // The goal is defaultV + 10 = 50, not the current 50 + 10 = 60, so repeated calls do not add
    // up.
    rig->ZoomOut(0.5f, 10, 0, false);  // already there: nothing at all
    EXPECT_FALSE(rig->cache.active());

    rig->QuitFocusToPlayer();
    s.rt.runSeconds(0.5f, 0.02f);
    EXPECT_NEAR(s.vcam->lens.fieldOfView, 60, 1e-3f);  // the fixed 60, not defaultV
    EXPECT_NEAR(rig->transform().eulerAngles().y, 0, 1e-2f);
}

TEST(CameraManager, LookPositionGoesThereAndBackToWhereThePlayerWas) {
    RigScene s;
    auto* rig = s.at("Rig", {0, 0, 0})->addComponent<Tamsel::CameraManager>();
    rig->myCamera = s.vcam;
    SceneObject* player = s.at("P", {0, 0, 0});
    rig->Player(&player->transform());
    s.rt.frame(0.02f);
    // The trip out takes 1 s. The player is moved once before the arrival (z = 7) and once after
    // it (z = 30), so the way back tells which position was used and when it was read.
    rig->LookPosition({20, 0, 0}, 1.0f, 0.0f);
    s.rt.runSeconds(0.5f, 0.02f);
    player->transform().setPosition({0, 0, 7});  // the player moves meanwhile
    s.rt.runSeconds(0.55f, 0.02f);
    player->transform().setPosition({0, 0, 30});  // after the arrival: no longer the goal
    EXPECT_TRUE(rig->pause);
    // The cap of 100 frames turns a pause that never ends into a failed check instead of a hanging
    // test.
    int frames = 0;
    while (rig->pause && frames++ < 100) s.rt.frame(0.02f);
    EXPECT_FALSE(rig->pause);
    // Back where the player stood at the arrival (within the frame of following since).
    EXPECT_NEAR(rig->transform().position().x, 0.0f, 1e-3f);
    // One frame of following may already have closed 30% of the 23 units from 7 to 30, giving at
    // most 7 + 6.9 = 13.9. A return aimed at 30 would land beyond that.
    EXPECT_LT(rig->transform().position().z, 7.0f + 0.3f * 23.0f + 1e-3f);
    s.rt.runFrames(100, 0.02f);
    EXPECT_NEAR(rig->transform().position().z, 30.0f, 1e-2f);  // then it follows on
}

TEST(CameraFollowerCenter, FlattensToHeightZeroAndRemembersPlayerOnly) {
    RigScene s;
    {
        auto* rig = s.at("Rig", {0, 5, 0})->addComponent<Tamsel::CameraFollowerCenter>();
        rig->myCamera = s.vcam;
        SceneObject* floor = s.at("Floor", {4, 2, 0});
        SceneObject* player = s.at("P", {8, 1, 8});
        rig->Center(&floor->transform());
        s.rt.runFrames(100, 0.02f);
        // The rig started at 5 and its target is at 2, so 0 comes from neither of them.
        EXPECT_NEAR(rig->transform().position().y, 0, 1e-6f);
        EXPECT_NEAR(rig->transform().position().x, 4, 1e-3f);
        rig->PlayerTransform(&player->transform());
        s.rt.runFrames(100, 0.02f);
        EXPECT_NEAR(rig->transform().position().x, 6, 1e-3f);  // the midpoint
        rig->OnlyPlayer(true);
        EXPECT_EQ(s.store->getInt("cameraOnlyPlayer"), 1);
        s.rt.runFrames(100, 0.02f);
        EXPECT_NEAR(rig->transform().position().z, 8, 1e-3f);
        // The first rig has to be gone before the next one starts, leaving the store as the only
        // carrier of the choice.
        s.rt.destroyImmediate(&rig->object());
    }
    // A new launch starts player-only from the stored choice.
    auto* again = s.at("Rig2", {0, 0, 0})->addComponent<Tamsel::CameraFollowerCenter>();
    s.rt.frame(0.02f);
    EXPECT_TRUE(again->OnlyPlayer());
}

TEST(CloseShotCamera, FindsItsToggleAndCameraByNameAndSwitchesTheLensSize) {
    RigScene s;
    SceneObject* map = s.rt.createObject("UIMap");
    SceneObject* closer = s.rt.createObject(
        "ToggleCameraCloser", &s.rt.createObject("Row", &map->transform())->transform());
    // The toggle starts inactive and two levels below "UIMap", so the lookup has to reach
    // inactive, nested objects.
    closer->setActive(false);
    auto* toggle = closer->addComponent<ui::Toggle>();
    SceneObject* system = s.rt.createObject("System");
    auto* lens = s.rt.createObject("CM vcam", &system->transform())->addComponent<VirtualCamera>();
    lens->lens.orthographicSize = 6;

    auto* shot = s.rt.createObject("CloseShot")->addComponent<Tamsel::CloseShotCamera>();
    shot->GetProperty();
    EXPECT_EQ(shot->toggle.get(), toggle);
    EXPECT_TRUE(closer->activeSelf()) << "the toggle is made active";
    EXPECT_EQ(shot->vCamera.get(), lens) << "the camera under \"System\", not the first one made";

    shot->close = 3;
    // A frame passes before the toggle is used. Switching it on then leaves the size at the lens's
    // own 6, and switching it off applies close, 3.
    s.rt.frame(0.02f);
    toggle->setIsOn(true);
    EXPECT_EQ(lens->lens.orthographicSize, 6);
    toggle->setIsOn(false);
    EXPECT_EQ(lens->lens.orthographicSize, 3);
}
