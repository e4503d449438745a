/*
 * Checks the operations that take any scene object and work out for themselves which character it
 * belongs to. A limb of the puppet and the body object are used in turn for the same player, so
 * each call also proves that both lead to one character. A guard, a crate and null cover the
 * answers for everything else.
 */
#include "game/character/character_operations.h"

#include <gtest/gtest.h>

#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/physics/box_collider.h"
#include "game/character/player_body.h"
#include "tests/game/states/state_scene.h"

using namespace engine;
using namespace gametest;

// Graphs hand these operations whatever a trigger met: a capsule, a limb, or no character.
TEST(CharacterOperations, FindTheCharacterFromAnyPartAndRefuseUnknownStates) {
    StateScene g;
    Character player = g.player({0, 0.05f, 0});
    Character guard = g.hunter({3, 0.05f, 0}, false);
    SceneObject* crate = g.rt.createObject("Crate");
    g.seconds(0.5f);

    // Muscle objects are not the body object, so this one makes the lookup find its way from a
    // part to the character.
    SceneObject* limb = player.puppet->muscles().front().object.get();
    ASSERT_NE(limb, nullptr);
    EXPECT_TRUE(CharacterOperations::IsPlayerCharacter(limb));
    EXPECT_TRUE(CharacterOperations::IsPlayerCharacter(player.bodyObject));
    EXPECT_FALSE(CharacterOperations::IsPlayerCharacter(guard.bodyObject));
    EXPECT_FALSE(CharacterOperations::IsPlayerCharacter(crate));
    EXPECT_FALSE(CharacterOperations::IsPlayerCharacter(nullptr));
    EXPECT_TRUE(CharacterOperations::InState(limb, "Alive"));

    CharacterOperations::SetState(player.bodyObject, "Nap");
    EXPECT_TRUE(g.log->contains("Character.SetState: no character state 'Nap'"));
    // An unknown name is logged and the state stays as it was, here Alive.
    EXPECT_EQ(player.body->CurrentState(), PlayerType::Alive);
    CharacterOperations::SetState(crate, "Dead");  // nothing to change

    // Held: in the right hand, its collider off, among the held things; then dropped.
    CharacterOperations::SetState(limb, "HoldHammer");
    SceneObject* hammer = g.rt.createObject("Hammer");
    auto* shape = hammer->addComponent<BoxCollider>(Vec3(0.1f, 0.1f, 0.5f));
    CharacterOperations::Hold(limb, hammer);
    // Hold was given the limb, yet the hand is looked up from the body object: the thing must end
    // up on the same character's skeleton.
    EXPECT_EQ(hammer->transform().parent(),
              findHumanBone(player.bodyObject->transform(), HumanBone::RightHand));
    EXPECT_FALSE(shape->enabled());
    ASSERT_EQ(player.body->throwStuff.size(), 1u);
    // Dropping undoes all three effects of Hold: the entry in the list, the parent and the
    // disabled collider.
    CharacterOperations::ThrowStuff(player.bodyObject);
    EXPECT_TRUE(player.body->throwStuff.empty());
    EXPECT_EQ(hammer->transform().parent(), nullptr);
    EXPECT_TRUE(shape->enabled());
}
