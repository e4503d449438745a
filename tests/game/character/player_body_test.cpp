/*
 * Runs assembled characters through short simulated scenes and checks what their bodies do: die,
 * catch, scare, go hidden from input, throw what they hold and load from a template. Each test
 * builds its own scene, lets a frame pass where components must have started, then pushes the body
 * by motor inputs or direct calls and reads the state after a stretch of simulated time. A graph
 * inbox published as a scene variable counts the requests for a new player. The probe types record
 * what happens inside callbacks and routines, which can't be seen from outside.
 */
#include "game/character/player_body.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/routine/routine_waits.h"
#include "game/character/auto_death_body.h"
#include "game/character/auto_default_body.h"
#include "game/character/body_hit.h"
#include "game/character/player_hits.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"

using namespace engine;
using namespace gametest;

namespace {

// Bodies in these tests bind no state classes, so that what is tested is the body alone.
CharacterOptions bare(bool npc = false, bool ghost = false) {
    CharacterOptions o;
    o.npc = npc;
    o.ghost = ghost;
    o.prefix = "UnboundState";
    return o;
}

// Only the two move axes are filled, right along +x and forward along +z in these scenes; the
// other inputs keep their defaults.
Tamsel::PlayerCharacterInputs walk(float right, float forward) {
    Tamsel::PlayerCharacterInputs in;
    in.MoveAxisRight = right;
    in.MoveAxisForward = forward;
    return in;
}

// A prop that records each touch and the toucher's state at that moment.
struct TouchProbe : Component, IPlayerHit {
    // In order of touch, so front() is the state during the first contact.
    std::vector<PlayerType> statesSeen;
    PlayerBody* toucher = nullptr;
    void PlayerColliderHit(PlayerBody& body, Collider&) override {
        toucher = &body;
        // The state has to be read here, inside the callback; after the wait it could no longer
        // tell whether the death came before or after the notification.
        statesSeen.push_back(body.CurrentState());
    }
};

}  // namespace

TEST(PlayerBody, FallingOutOfTheWorldDiesHiddenAndOnlyThePlayerAsksForANewOne) {
    for (bool npc : {false, true}) {
        SCOPED_TRACE(npc ? "computer-driven" : "player");
        GameScene g;
        g.floor();
        GraphInbox* controller = g.inbox("PlayerController", "BornNewPlayer", 0);
        g.setVariable("PlayerController", &controller->object());
        CharacterOptions options = bare(npc);
        options.motorDriven = true;  // a hunter's agent would never walk it off the world
        Character c = AssembleCharacter(g.rt, {40, 0.05f, 0}, options);  // over nothing
        // The two waits bracket the death: still falling and alive at 0.5 s, dead by 1.5 s in all.
        g.seconds(0.5f);
        EXPECT_EQ(c.body->CurrentState(), PlayerType::Alive);
        EXPECT_TRUE(c.root->activeSelf());

        g.seconds(1.0f);
        EXPECT_EQ(c.body->CurrentState(), PlayerType::Dead);
        EXPECT_FALSE(c.root->activeSelf());  // the whole character
        EXPECT_EQ(controller->notes(), npc ? 0 : 1);
    }
}

TEST(PlayerBody, AKillColliderKillsWithoutHidingAndTheTouchedPropStillHearsOfIt) {
    GameScene g;
    g.floor();
    GraphInbox* controller = g.inbox("PlayerController", "BornNewPlayer", 0);
    g.setVariable("PlayerController", &controller->object());
    SceneObject* spikes = g.rt.createObject("Spikes");
    spikes->setTag("Kill");
    spikes->transform().setPosition({0, 0.5f, 1.5f});
    spikes->addComponent<BoxCollider>(Vec3(4, 1, 0.4f));
    auto* probe = spikes->addComponent<TouchProbe>();

    Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare());
    g.frames(1);
    // Given once for the whole wait: the test relies on the inputs staying in force until the
    // character has walked into the spikes.
    c.move->SetInputs(walk(0, 1));
    g.seconds(1.5f);

    EXPECT_EQ(c.body->CurrentState(), PlayerType::Dead);
    EXPECT_TRUE(c.root->activeSelf());
    EXPECT_EQ(controller->notes(), 1);  // repeated touches of a dead body ask for nothing more
    // An assertion that stops the test, because front() below needs at least one entry.
    ASSERT_FALSE(probe->statesSeen.empty());
    EXPECT_EQ(probe->toucher, c.body);
    // The prop ran in the very notification that killed the body, after the death.
    EXPECT_EQ(probe->statesSeen.front(), PlayerType::Dead);
}

TEST(PlayerBody, GroundSpeedDrivesIdleBackwardsWhileCatching) {
    GameScene g;
    Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare());
    g.frames(1);
    // Idle gets the speed ratio with its sign turned while Catching is set: 0.5 becomes -0.5. All
    // rows use one body, so the last row also shows that the sign comes back once Catching is
    // cleared. A negated zero still compares equal to 0.
    struct Case {
        bool catching;
        float ratio;
        float idle;
    } cases[] = {{false, 0.5f, 0.5f}, {true, 0.5f, -0.5f}, {true, 0, 0}, {false, 1, 1}};
    for (const Case& k : cases) {
        c.body->Catching = k.catching;
        c.body->OnGroundSpeed(k.ratio);
        EXPECT_FLOAT_EQ(c.animator->getFloat("Idle"), k.idle) << k.catching << " " << k.ratio;
    }
}

TEST(PlayerBody, TheHipTriggerCatchesADeadBodyButNotALivingOne) {
    for (bool targetDead : {true, false}) {
        SCOPED_TRACE(targetDead ? "dead target" : "living target");
        GameScene g;
        g.floor();
        Character catcher = AssembleCharacter(g.rt, {0, 0.05f, -1.2f}, bare());
        Character target = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare(true));
        g.frames(1);
        if (targetDead) target.body->CurrentState(PlayerType::Dead);
        // A body lying about has no capsule in the way; only its limbs are there.
        target.body->EnableMove(false);
        target.body->myCollider->setEnabled(false);

        // The catcher covers the 1.2 units along +z to the target; the test makes no call to
        // CatchBody, so a catch can only come from contact.
        catcher.move->SetInputs(walk(0, 1));
        g.seconds(1.5f);
        if (targetDead) {
            EXPECT_EQ(catcher.body->CurrentState(), PlayerType::Catching);
            EXPECT_EQ(catcher.body->catchBody.get(), target.body);
            EXPECT_EQ(target.body->CurrentState(), PlayerType::Dragging);
        } else {
            EXPECT_EQ(catcher.body->CurrentState(), PlayerType::Alive);
            EXPECT_FALSE(catcher.body->catchBody);
            EXPECT_EQ(target.body->CurrentState(), PlayerType::Alive);
        }
    }
}

// A hip trigger looks only for a body to catch: it never pairs with the floor, walls or a
// living character's capsule, which in a crowd would be pairs for every hunter all along.
TEST(PlayerBody, TheHipTriggerMeetsOnlyLimbsAndOtherHipTriggers) {
    GameScene g;
    engine::BoxCollider* floor = g.floor();
    Character a = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare(true));
    Character b = AssembleCharacter(g.rt, {2, 0.05f, 0}, bare(true));
    g.frames(1);
    auto muscle = [](Character& c, engine::HumanBone bone) {
        return c.puppet->muscle(engine::humanBoneName(bone))->object.get();
    };
    // The trigger is reached through the BodyHit on the hips, which keeps it in capCld.
    auto hipTrigger = [&](Character& c) {
        return muscle(c, engine::HumanBone::Hips)->getComponent<BodyHit>()->capCld.get();
    };
    engine::Collider* trigger = hipTrigger(a);
    // Limb and hip trigger come from the second character, so the pairs are between two characters
    // and not within one.
    engine::Collider* limb =
        muscle(b, engine::HumanBone::LeftUpLeg)->getComponent<engine::Collider>();
    ASSERT_TRUE(trigger && limb && b.body->myCollider);
    struct Case {
        const char* what;
        engine::Collider* other;
        bool meets;
    } cases[] = {{"floor", floor, false},
                 {"character capsule", b.body->myCollider.get(), false},
                 {"limb", limb, true},
                 {"hip trigger", hipTrigger(b), true}};
    // mayTouch is asked directly, so no contact has to be staged and no time has to pass.
    auto& physics = g.rt.system<engine::PhysicsWorld>();
    for (const Case& k : cases) EXPECT_EQ(physics.mayTouch(*trigger, *k.other), k.meets) << k.what;
}

TEST(PlayerBody, AGhostScaresComputerDrivenCharactersUnlessDeadOrScared) {
    // Only the computer-driven rows that begin alive, attacking or catching end in Scare; a player
    // is left as it was.
    struct Case {
        bool npc;
        PlayerType before;
        PlayerType after;
    } cases[] = {
        {true, PlayerType::Alive, PlayerType::Scare},
        {true, PlayerType::Attack, PlayerType::Scare},
        {true, PlayerType::Catching, PlayerType::Scare},
        {true, PlayerType::Dead, PlayerType::Dead},
        {false, PlayerType::Alive, PlayerType::Alive},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(enumName(k.before)) + (k.npc ? " hunter" : " player"));
        GameScene g;
        g.floor();
        Character victim = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare(k.npc));
        Character ghost = AssembleCharacter(g.rt, {1.5f, 0.05f, 0}, bare(false, true));
        ghost.bodyObject->setActive(true);  // out of its body, with its own scare sphere
        g.frames(1);
        victim.body->CurrentState(k.before);
        ghost.body->MotorVisible(true);
        ghost.move->SetInputs(walk(-1, 0));
        g.seconds(1.0f);
        // Dragging is also a permitted end for this row, so the state is not compared with the
        // table's last column.
        if (k.before == PlayerType::Dead) {
            // Past scaring; the ghost's hips walking into the body may still catch it.
            EXPECT_NE(victim.body->CurrentState(), PlayerType::Scare);
        } else {
            EXPECT_EQ(victim.body->CurrentState(), k.after);
        }
    }
}

TEST(PlayerBody, MotorVisibleHidesTheCharacterFromInputAndPhysics) {
    GameScene g;
    g.floor();
    Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare());
    g.frames(1);
    auto* driver = EasyCharacterController::Instance();
    ASSERT_EQ(driver->Character(), c.move);  // the last player body to start is steered
    EXPECT_EQ(driver->playerBody.get(), c.body);

    // Hiding takes away the steering, motor, move component and capsule together; the true call
    // below has to give the steering back too.
    c.body->MotorVisible(false);
    EXPECT_EQ(driver->Character(), nullptr);
    EXPECT_FALSE(c.motor->enabled());
    EXPECT_FALSE(c.move->enabled());
    EXPECT_FALSE(c.body->myCollider->enabled());

    c.body->MotorVisible(true);
    EXPECT_EQ(driver->Character(), c.move);
    EXPECT_TRUE(c.motor->enabled());
    EXPECT_TRUE(c.body->myCollider->enabled());
}

namespace {

struct HeldThing : Component, IHoldStuff {
    std::vector<std::string>* order = nullptr;
    void Hold() override {}
    void ThrowOut() override { order->push_back(object().name()); }
};

// A catching state for the tests only: its routine counts its looks until it is stopped.
class RoutineProbeCatching : public PlayerStateBase {
  public:
    int looks = 0;
    // The wait comes before the count, so the first look falls at about 0.1 s. The loop has no
    // exit of its own and ends only from outside.
    engine::Routine StateRoutine() override {
        for (;;) {
            co_await engine::waitSeconds(0.1f);
            ++looks;
        }
    }
};
// Registration lets the body find the class by name: prefix RoutineProbe plus state Catching.
TAMSEL_REGISTER_GAME_STATE(RoutineProbeCatching);

}  // namespace

TEST(PlayerBody, ThrowStuffDropsWhatItHoldsLastFirstAsLooseBodies) {
    GameScene g;
    g.floor();
    Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare());
    std::vector<std::string> order;
    for (const char* name : {"Hammer", "Bomb"}) {
        SceneObject* thing = g.rt.createObject(name, &c.bodyObject->transform());
        thing->transform().setLocalPosition({0.3f, 1.2f, 0.2f});
        // Held things start with the collider off and without a rigid body, so the enabled
        // collider and the RigidBody found at the end come from ThrowStuff.
        thing->addComponent<BoxCollider>(Vec3(0.2f))->setEnabled(false);
        thing->addComponent<HeldThing>()->order = &order;
        c.body->throwStuff.push_back(thing);
    }
    g.frames(1);
    c.body->ThrowStuff();
    EXPECT_TRUE(c.body->throwStuff.empty());
    EXPECT_EQ(order, (std::vector<std::string>{"Bomb", "Hammer"}));
    SceneObject* hammer = g.rt.find("Hammer");
    EXPECT_EQ(hammer->transform().parent(), nullptr);
    EXPECT_TRUE(hammer->getComponent<BoxCollider>()->enabled());
    ASSERT_NE(hammer->getComponent<RigidBody>(), nullptr);
    g.seconds(1);
    EXPECT_LT(hammer->transform().position().y, 0.2f);  // it fell to the floor
}

TEST(PlayerBody, ACatchStartsTheCatchingStatesRoutineAndNoStateRoutineStopsIt) {
    GameScene g;
    g.floor();
    CharacterOptions probe;
    probe.prefix = "RoutineProbe";
    Character catcher = AssembleCharacter(g.rt, {0, 0.05f, 0}, probe);
    // Two units away, and nobody walks: the catches here come from the direct calls alone.
    Character corpse = AssembleCharacter(g.rt, {2, 0.05f, 0}, bare(true));
    g.frames(1);
    catcher.body->CatchBody(corpse.body);  // a living target
    EXPECT_EQ(catcher.body->CurrentState(), PlayerType::Alive);

    corpse.body->CurrentState(PlayerType::Dead);
    catcher.body->CatchBody(corpse.body);
    // The cast relies on the probe prefix and on the body being in its Catching state; a null
    // Current stays null and is caught by the assertion.
    auto* state = static_cast<RoutineProbeCatching*>(catcher.body->Current);
    ASSERT_NE(state, nullptr);
    // Looks fall at about 0.1, 0.2 and 0.3 s, the next at 0.4 s, so 0.35 s gives 3 with room on
    // both sides.
    g.seconds(0.35f);
    EXPECT_EQ(state->looks, 3);
    catcher.body->CatchBody(corpse.body);  // busy: ignored, no second routine
    catcher.body->NoStateRoutine();
    // Long enough for about five more looks, had a routine survived the stop.
    g.seconds(0.5f);
    EXPECT_EQ(state->looks, 3);
}

TEST(PlayerBody, PlacedBodiesDieOrActWhenTheLevelBegins) {
    GameScene g;
    g.floor();
    GraphInbox* controller = g.inbox("PlayerController", "BornNewPlayer", 0);
    g.setVariable("PlayerController", &controller->object());
    Character corpse = AssembleCharacter(g.rt, {0, 0.05f, 0}, bare());
    corpse.root->addComponent<AutoDeathBody>();
    Character actor = AssembleCharacter(g.rt, {2, 0.05f, 0}, bare(true));
    auto* act = actor.root->addComponent<AutoDefaultBody>();
    act->aniName = "Bash";

    // The waits add up: the animation begins between 0.38 and 0.48 s, the death comes between 0.48
    // and 1.03 s.
    g.seconds(0.38f);
    // Bash is sought as both next and current state, because during a blend the new state is still
    // the next one.
    EXPECT_FALSE(actor.animator->getNextStateName(0) == "Bash" ||
                 actor.animator->getCurrentStateName(0) == "Bash");
    g.seconds(0.1f);
    EXPECT_TRUE(actor.animator->getNextStateName(0) == "Bash" ||
                actor.animator->getCurrentStateName(0) == "Bash");

    EXPECT_EQ(corpse.body->CurrentState(), PlayerType::Alive);
    g.seconds(0.55f);
    EXPECT_EQ(corpse.body->CurrentState(), PlayerType::Dead);
    EXPECT_TRUE(corpse.root->activeSelf());  // lying in the level
    // The corpse is a player body, yet this death asks for no replacement.
    EXPECT_EQ(controller->notes(), 0);
}

TEST(PlayerBody, ItsFieldsAndStatesLoadFromATemplateFile) {
    GameScene g;
    // Enum values are written by name, singly and in a list; prefixName is left out and must show
    // its default.
    auto hunter = g.rt.system<Assets>().templateFromText(R"({"name": "Hunter", "components": [
        {"type": "PlayerBody", "fields": {"NPC": true, "currentState": "Dead", "speedNormal": 3.5,
                                          "_scareType": ["Dead", "Kneel"]}}]})",
                                                         "hunter.json");
    SceneObject* o = hunter->instantiate(g.rt);
    auto* body = o->getComponent<PlayerBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->NPC);
    EXPECT_EQ(body->prefixName, "PlayerState");
    EXPECT_FLOAT_EQ(body->speedNormal, 3.5f);
    EXPECT_EQ(body->_scareType, (std::vector<PlayerType>{PlayerType::Dead, PlayerType::Kneel}));
    g.frames(1);
    // Read after a frame, so the state written in the file has to survive the body's start.
    EXPECT_EQ(body->CurrentState(), PlayerType::Dead);
    EXPECT_TRUE(g.problems().empty());
}
