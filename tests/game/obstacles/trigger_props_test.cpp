/*
 * Checks three small props one at a time in a bare GameScene, without a character: a trigger zone
 * that shows an effect, a look-at target that follows the player announcement, and a material fed
 * with a cutting plane. Objects are placed by hand, and a frame or more is run where physics or a
 * component has to take note of the change before it is checked.
 */
#include <gtest/gtest.h>

#include "engine/anim/ik/look_at_ik.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "game/game_fixture.h"
#include "game/obstacles/clipping_plane.h"
#include "game/obstacles/look_at_to.h"
#include "game/obstacles/love_heart_trigger.h"
#include "toolkit/flow/event_manager.h"

using namespace engine;
using namespace gametest;

namespace {

// A kinematic box moved by its transform, on a layer.
SceneObject* mover(GameScene& g, const char* name, int layer, const Vec3& at) {
    SceneObject* o = g.rt.createObject(name);
    o->setLayer(layer);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>(Vec3(0.3f));
    o->addComponent<RigidBody>()->setKinematic(true);
    return o;
}

}  // namespace

TEST(LoveHeartTrigger, TheFirstQualifyingExitHidesTheEffectAndExcludedOnesNeverCount) {
    GameScene g;
    SceneObject* zone = g.rt.createObject("Heart");
    zone->addComponent<BoxCollider>(Vec3(2, 2, 2))->setTrigger(true);
    SceneObject* effect = g.rt.createObject("Hearts");
    effect->setActive(false);
    auto* heart = zone->addComponent<LoveHeartTrigger>();
    heart->layerMask = layerBit(kCharacterLayer);
    heart->system = effect;
    SceneObject* a = mover(g, "A", kCharacterLayer, {5, 0, 0});
    SceneObject* b = mover(g, "B", kCharacterLayer, {-5, 0, 0});
    SceneObject* other = mover(g, "Other", 3, {0, 0, 5});
    SceneObject* excluded = mover(g, "Excluded", kCharacterLayer, {0, 0, -5});
    heart->withOut = {&excluded->transform()};
    g.frames(2);

    // Two frames after each move let the zone notice the enter or exit before the next object
    // moves, so events come in the order of the calls.
    auto move = [&](SceneObject* o, const Vec3& p) {
        o->transform().setPosition(p);
        g.frames(2);
    };
    move(other, {0, 0, 0});
    move(excluded, {0.5f, 0, 0});
    EXPECT_FALSE(effect->activeSelf());
    move(a, {0, 0, 0.5f});
    EXPECT_TRUE(effect->activeSelf());
    move(b, {0, 0, -0.5f});
    // These two leave while a and b are inside: if the excluded object or the other layer counted,
    // the effect would go out here.
    move(excluded, {0, 0, -5});
    move(other, {0, 0, 5});
    EXPECT_TRUE(effect->activeSelf());
    move(a, {5, 0, 0});  // b is still inside
    EXPECT_FALSE(effect->activeSelf());
}

TEST(LookAtTo, AHeadBuiltAfterThePlayerWasAnnouncedKeepsItsTargetUntilTheNextAnnouncement) {
    GameScene g;
    SceneObject* editorTarget = g.rt.createObject("Window");
    SceneObject* firstHead = g.rt.createObject("FirstHead");
    SceneObject* nextHead = g.rt.createObject("NextHead");
    g.frames(1);

    // The build announces the player, then the level's props come to life.
    Tamsel::EventManager::PlayerInfo.raise(&firstHead->transform());
    SceneObject* npc = g.rt.createObject("Onlooker");
    auto* look = npc->addComponent<LookAtIk>();
    look->solver.setTarget(&editorTarget->transform());
    npc->addComponent<LookAtTo>()->ik = look;
    // Gives the new component time to start; the earlier announcement is not repeated for it, so
    // the target set by hand stays.
    g.frames(3);
    EXPECT_EQ(look->solver.target.get(), editorTarget);

    Tamsel::EventManager::PlayerInfo.raise(&nextHead->transform());
    // No frame is run in between: the target has to change within the raise itself.
    EXPECT_EQ(look->solver.target.get(), nextHead);
}

TEST(ClippingPlane, FeedsThePlaneThroughTheObjectFacingItsUp) {
    GameScene g;
    auto mat = std::make_shared<Material>("Cut");
    SceneObject* o = g.rt.createObject("Cutter");
    o->transform().setPosition({0, 2, 0});
    o->transform().setEulerAngles({90, 0, 0});  // up turns to +z
    o->addComponent<ClippingPlane>()->mat = mat;
    g.frames(1);
    // xyz is the normal n and w is -dot(n, position): with n = (0, 0, 1) that gives 0 at (0, 2, 0)
    // and -3 at (0, 2, 3). An up left unturned would give -2 here instead.
    const Vec4 plane = mat->getVector("_Plane");
    EXPECT_NEAR(glm::distance(Vec3(plane), Vec3(0, 0, 1)), 0, 1e-5f);
    EXPECT_NEAR(plane.w, 0, 1e-5f);
    o->transform().setPosition({0, 2, 3});
    g.frames(1);
    EXPECT_NEAR(mat->getVector("_Plane").w, -3, 1e-5f);
}
