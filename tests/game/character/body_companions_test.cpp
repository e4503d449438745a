/*
 * Checks two helpers around a character: a bag that stacks what it is given up to a limit, and a
 * trigger that hides its object when a thrown thing meets it but not when a character walks
 * through. Both tests build their objects by hand and then step the scene, since the stacking, the
 * walking and the hiding take time.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_bag.h"
#include "game/character/player_body.h"
#include "game/character/trigger_player_hide.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_move.h"

using namespace engine;
using namespace gametest;

TEST(PlayerBag, StacksTwentyThingsAndRefusesTheTwentyFirst) {
    GameScene g;
    SceneObject* bagObject = g.rt.createObject("Bag");
    bagObject->transform().setPosition({1, 1, 1});
    auto* bag = bagObject->addComponent<PlayerBag>();
    std::vector<SceneObject*> stuff;
    for (int i = 0; i < 21; ++i) {
        stuff.push_back(g.rt.createObject("Box"));
        stuff.back()->transform().setPosition({5, 0, 5});
    }
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(bag->Add(stuff[i]->transform())) << i;
    EXPECT_FALSE(bag->Add(stuff[20]->transform()));
    // A refused thing must be left untouched, with no parent and still where it stood.
    EXPECT_EQ(stuff[20]->transform().parent(), nullptr);
    EXPECT_EQ(stuff[20]->transform().position(), Vec3(5, 0, 5));

    // Each goes up into its layer of the stack in 0.05 s.
    g.frames(3);
    // The bottom, the second and the top layer stand for the rest. Layers are 0.3 apart, so thing
    // 19 sits at 5.7 in the bag's own space.
    for (int i : {0, 1, 19}) {
        EXPECT_EQ(stuff[i]->transform().parent(), &bagObject->transform());
        const Vec3 p = stuff[i]->transform().localPosition();
        EXPECT_NEAR(p.x, 0, 1e-5f);
        EXPECT_NEAR(p.y, 0.3f * i, 1e-4f);
        EXPECT_NEAR(p.z, 0, 1e-5f);
    }
}

TEST(TriggerPlayerHide, AHunterWalksThroughButAThrownBoxHidesItOnce) {
    GameScene g;
    g.floor();
    SceneObject* bush = g.rt.createObject("Bush");
    bush->transform().setPosition({0, 0.5f, 1.5f});
    bush->addComponent<BoxCollider>(Vec3(3, 1, 0.6f))->setTrigger(true);
    auto* hide = bush->addComponent<TriggerPlayerHide>();

    CharacterOptions hunter;
    hunter.npc = true;
    hunter.prefix = "UnboundState";
    hunter.motorDriven = true;
    Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, hunter);
    g.frames(1);
    Tamsel::PlayerCharacterInputs ahead;
    ahead.MoveAxisForward = 1;
    // Set once and left standing: the hunter keeps walking forward through the bush at z 1.5 for
    // the whole 1.5 s.
    c.move->SetInputs(ahead);
    g.seconds(1.5f);
    ASSERT_GT(c.bodyObject->transform().position().z, 2.5f);  // it went right through
    EXPECT_FALSE(hide->_hide);
    EXPECT_EQ(bush->transform().localScale(), Vec3(1));

    SceneObject* box = g.rt.createObject("Box");
    box->transform().setPosition({3, 0.5f, 1.5f});
    box->addComponent<BoxCollider>(Vec3(0.3f));
    // At 6 units a second the box covers up to 3 in half a second, enough to go from x 3 to the
    // middle of the bush at x 0.
    box->addComponent<RigidBody>()->setVelocity({-6, 0, 0});
    g.seconds(0.5f);
    EXPECT_TRUE(hide->_hide);
    // The flag tells that the hiding was triggered, the scale that the shrinking has also finished
    // by now.
    EXPECT_NEAR(bush->transform().localScale().x, 0, 1e-5f);
}
