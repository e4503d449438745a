#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/character/player_and_ghost.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "game/obstacles/magic_matrix.h"
#include "tests/game/states/state_scene.h"
#include "toolkit/state/animator_state_listener.h"

using namespace engine;
using namespace gametest;

namespace {

EasyCharacterController* driver() {
    return EasyCharacterController::Instance();
}
Vec3 at(const Character& c) {
    return c.bodyObject->transform().position();
}

// The player and its ghost double under one pair object, a magic circle in front of the
// player and a hunter standing off to the side.
struct GhostWalkScene {
    explicit GhostWalkScene(StateScene& g) {
        SceneObject* pairObject = g.rt.createObject("Pair");
        body = AssembleCharacter(g.rt, {0, 0.05f, 0}, {}, &pairObject->transform());
        CharacterOptions double_;
        double_.ghost = true;
        ghost = AssembleCharacter(g.rt, {0, 0.05f, 0}, double_, &pairObject->transform());
        // The shipped ghost: slim, its motor off until it is steered, its scare sphere on,
        // its body inactive until the player kneels.
        pair = pairObject->addComponent<PlayerAndGhost>();
        pair->body = body.body;
        pair->ghost = ghost.body;

        SceneObject* circleObject = g.rt.createObject("MagicCircle");
        circleObject->transform().setPosition({0, 0.02f, 1.3f});
        circleObject->addComponent<BoxCollider>(Vec3(1, 0.04f, 1));
        circle = circleObject->addComponent<MagicMatrix>();
        light = g.rt.createObject("CircleLight");
        light->setActive(false);
        circle->light = light;

        hunter = g.hunter({2.6f, 0.05f, 2.2f}, false);
    }
    Character body, ghost, hunter;
    PlayerAndGhost* pair;
    MagicMatrix* circle;
    SceneObject* light;
};

// Times at which a character's animator entered or left its listened states.
struct AnimatorDiary {
    AnimatorDiary(StateScene& g, Character& c) {
        for (auto* l : c.animator->getBehaviours<Tamsel::SingleAnimatorStateListener>()) {
            l->OnStateEnterEvent.add(
                [&g, this](int, std::string n) { entered[n] = g.rt.time().time; });
            l->OnStateExitEvent.add([&g, &c, this](int, std::string n) {
                left[n] = g.rt.time().time;
                stateWhenLeft[n] = c.body->CurrentState();
            });
        }
    }
    std::map<std::string, double> entered, left;
    std::map<std::string, PlayerType> stateWhenLeft;
};

void steerTowards(StateScene& g, const Vec3& from, const Vec3& to) {
    Vec3 d = to - from;
    d.y = 0;
    d = glm::normalize(d);
    g.steer(d.x, d.z);
}

}  // namespace

TEST(MagicCircle, TheGhostStepsOutScaresAHunterToDeathAndReturnsIntoTheKneelingBody) {
    StateScene g;
    GhostWalkScene s(g);
    AnimatorDiary bodyDiary(g, s.body);
    AnimatorDiary hunterDiary(g, s.hunter);
    g.frames(1);
    ASSERT_EQ(driver()->Character(), s.body.move);

    // Onto the circle, slowly (a kneeling body slides on a little): the player kneels and
    // nothing is steered.
    g.steer(0, 0.25f);
    ASSERT_GE(g.runUntil([&] { return s.body.body->CurrentState() == PlayerType::Kneel; }, 2), 0);
    g.steer(0, 0);
    EXPECT_TRUE(g.log->contains("kneel"));
    EXPECT_TRUE(s.light->activeSelf());
    EXPECT_EQ(driver()->Character(), nullptr);

    // The kneeling animation lets the ghost out; it is steered 0.9 s later, nothing before.
    bool steeredMeanwhile = false;
    ASSERT_GE(g.runUntil(
                  [&] {
                      Tamsel::EasyCharacterMoveBase* c = driver()->Character();
                      if (c && c != s.ghost.move) steeredMeanwhile = true;
                      return c == s.ghost.move;
                  },
                  3),
              0);
    EXPECT_FALSE(steeredMeanwhile);
    ASSERT_TRUE(bodyDiary.entered.count("Kneeling"));
    EXPECT_NEAR(g.rt.time().time - bodyDiary.entered["Kneeling"], 0.9, 0.05);
    EXPECT_TRUE(s.ghost.bodyObject->activeSelf());
    EXPECT_EQ(s.ghost.body->CurrentState(), PlayerType::Alive);
    EXPECT_EQ(s.body.body->CurrentState(), PlayerType::Kneel);

    // The ghost walks to the hunter, whose scared animation plays to its end before it dies.
    steerTowards(g, at(s.ghost), at(s.hunter));
    ASSERT_GE(g.runUntil([&] { return s.hunter.body->CurrentState() == PlayerType::Scare; }, 3), 0);
    g.steer(0, 0);
    const double scared = g.rt.time().time;
    ASSERT_GE(g.runUntil([&] { return s.hunter.body->CurrentState() == PlayerType::Dead; }, 4), 0);
    ASSERT_TRUE(hunterDiary.left.count("Taken Hostage - Victim"));
    EXPECT_NEAR(hunterDiary.left["Taken Hostage - Victim"], g.rt.time().time, 1e-6);
    EXPECT_EQ(hunterDiary.stateWhenLeft["Taken Hostage - Victim"], PlayerType::Scare);
    EXPECT_GT(g.rt.time().time - scared, 1.8);

    // Back into the body: nothing steered from the touch until the body has stood up.
    steerTowards(g, at(s.ghost), at(s.body));
    ASSERT_GE(g.runUntil([&] { return driver()->Character() != s.ghost.move; }, 4), 0);
    g.steer(0, 0);
    const double returned = g.rt.time().time;
    steeredMeanwhile = false;
    ASSERT_GE(g.runUntil(
                  [&] {
                      Tamsel::EasyCharacterMoveBase* c = driver()->Character();
                      if (c && c != s.body.move) steeredMeanwhile = true;
                      return c == s.body.move;
                  },
                  4),
              0);
    EXPECT_FALSE(steeredMeanwhile);
    EXPECT_GT(g.rt.time().time - returned, 1.2);  // drawn back in, then the stand-up
    ASSERT_TRUE(bodyDiary.left.count("KneelToStanding"));
    EXPECT_EQ(s.body.body->CurrentState(), PlayerType::Alive);
    EXPECT_FALSE(s.ghost.bodyObject->activeSelf());
    EXPECT_FALSE(s.body.animator->getBool("Kneel"));
    EXPECT_NEAR(s.body.body->_protectTime, 2, 0.05f);

    // Standing by the circle it is protected for 2 s, then it kneels again, and the second
    // kneel (its handlers now twice on the animator) lets the ghost out once more.
    const double stood = g.rt.time().time;
    ASSERT_GE(g.runUntil([&] { return s.body.body->CurrentState() == PlayerType::Kneel; }, 3), 0);
    EXPECT_NEAR(g.rt.time().time - stood, 2, 0.1);
    ASSERT_GE(g.runUntil([&] { return driver()->Character() == s.ghost.move; }, 3), 0);
    EXPECT_TRUE(s.ghost.bodyObject->activeSelf());
    EXPECT_NEAR(s.ghost.bodyObject->transform().localScale().x, 1, 1e-4f);
}

TEST(MagicCircle, AGhostDoesNotKneel) {
    StateScene g;
    GhostWalkScene s(g);
    g.frames(1);
    s.ghost.bodyObject->setActive(true);
    s.ghost.bodyObject->transform().setPosition({0, 0.05f, 2.5f});
    s.body.body->MotorVisible(false);
    s.ghost.body->MotorVisible(true);
    g.steer(0, -1);  // over the circle
    g.seconds(1.5f);
    EXPECT_LT(at(s.ghost).z, 0.5f);
    EXPECT_EQ(s.ghost.body->CurrentState(), PlayerType::Alive);
    EXPECT_FALSE(s.light->activeSelf());
}
