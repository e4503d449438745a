#include "game/character/player_and_ghost.h"

#include <gtest/gtest.h>

#include "engine/motor/character_motor.h"
#include "engine/physics/capsule_collider.h"
#include "game/character/player_body.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"

using namespace engine;
using namespace gametest;

namespace {

// A character and its ghost double under one pair object; the ghost's object starts inactive.
struct GhostPair {
    explicit GhostPair(GameScene& g) {
        g.floor();
        SceneObject* pairObject = g.rt.createObject("Pair");
        CharacterOptions player;
        player.prefix = "UnboundState";
        body = AssembleCharacter(g.rt, {0, 0.05f, 0}, player, &pairObject->transform());
        body.root->transform().setEulerAngles({0, 90, 0});  // faces +x
        CharacterOptions double_ = player;
        double_.ghost = true;
        ghost = AssembleCharacter(g.rt, {0, 0.05f, 0}, double_, &pairObject->transform());
        ghost.bodyObject->setActive(false);
        pair = pairObject->addComponent<PlayerAndGhost>();
        pair->body = body.body;
        pair->ghost = ghost.body;
        g.frames(1);
    }
    Character body;
    Character ghost;
    PlayerAndGhost* pair;
};

float scaleOf(const Character& c) {
    return c.bodyObject->transform().localScale().x;
}
Vec3 positionOf(const Character& c) {
    return c.bodyObject->transform().position();
}
// Ground distance: the motor keeps the ghost standing on the floor.
float apart(const Vec3& a, const Vec3& b) {
    return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

}  // namespace

TEST(PlayerAndGhost, TheGhostComesOutOnlyOfAKneelingBody) {
    GameScene g;
    GhostPair p(g);
    p.pair->ShowMyGhost();  // standing
    g.seconds(1);
    EXPECT_FALSE(p.ghost.bodyObject->activeSelf());
    EXPECT_FALSE(g.log->contains("show my ghost"));

    p.body.body->CurrentState(PlayerType::Kneel);
    p.pair->ShowMyGhost();
    EXPECT_TRUE(p.ghost.bodyObject->activeSelf());
    EXPECT_TRUE(g.log->contains("show my ghost"));
    EXPECT_TRUE(p.pair->Check(p.body.body, p.ghost.body));
    EXPECT_FALSE(p.pair->Check(p.ghost.body, p.body.body));
}

TEST(PlayerAndGhost, TheGhostGrowsOutStepsForwardIsSteeredLaterAndReturns) {
    GameScene g;
    GhostPair p(g);
    auto* driver = EasyCharacterController::Instance();
    const Vec3 start = positionOf(p.body);
    const Vec3 out = start + Vec3(0.7f, 0, 0);
    p.body.body->CurrentState(PlayerType::Kneel);
    p.pair->ShowMyGhost();
    EXPECT_FLOAT_EQ(scaleOf(p.ghost), 0);
    EXPECT_NEAR(glm::distance(positionOf(p.ghost), start), 0, 1e-4f);  // it starts in the body
    EXPECT_NEAR(glm::dot(p.ghost.bodyObject->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f);

    g.seconds(0.2f);
    EXPECT_GT(scaleOf(p.ghost), 0.2f);
    EXPECT_LT(scaleOf(p.ghost), 0.99f);
    g.seconds(0.22f);
    EXPECT_FLOAT_EQ(scaleOf(p.ghost), 1);
    EXPECT_NEAR(apart(positionOf(p.ghost), out), 0, 1e-3f);

    // Steered 0.5 s after it has grown, not before.
    g.seconds(0.4f);  // 0.82 s
    EXPECT_NE(driver->Character(), p.ghost.move);
    g.seconds(0.1f);  // 0.92 s
    EXPECT_EQ(driver->Character(), p.ghost.move);
    EXPECT_TRUE(p.ghost.motor->enabled());
    EXPECT_TRUE(p.ghost.body->myCollider->enabled());
    // Coming out of the body, the ghost did not shove it aside.
    EXPECT_NEAR(apart(positionOf(p.body), start), 0, 1e-3f);

    // The return, as the ghost's touch of its body starts it: hidden from input first, then
    // back into the body in 0.4 s, then the callback, and the ghost is gone.
    int returned = 0;
    p.ghost.body->MotorVisible(false);
    p.pair->HideMyGhost([&] { ++returned; });
    g.seconds(0.3f);
    EXPECT_EQ(returned, 0);
    EXPECT_TRUE(p.ghost.bodyObject->activeSelf());
    g.seconds(0.14f);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(p.ghost.bodyObject->activeSelf());
    EXPECT_NEAR(apart(positionOf(p.ghost), start), 0, 1e-3f);
}
