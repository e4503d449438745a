/*
 * Checks how a state machine finds its state objects by name and in which order it runs their exit
 * and enter hooks. State classes are registered under a prefix plus the name of an enum value, and
 * a machine looks them up with its own prefix. Each hook of the test states writes a line to a
 * shared journal, which the tests compare with the expected sequence. The fixture empties the
 * journal before each test. The last test runs a machine nested inside another one's owner.
 */
#include "toolkit/state/singleton_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "toolkit/state/state_machine_base.h"

using namespace engine;

namespace Tamsel {
enum class TestDoor { Closed, Open, Broken };
}
// Supplies the text names used for binding. The full name and the value name are joined, so Open
// is looked up as "Tamsel.TestDoorOpen".
template <>
struct engine::EnumInfo<Tamsel::TestDoor> {
    static constexpr std::string_view fullName = "Tamsel.TestDoor";
    static constexpr EnumEntry<Tamsel::TestDoor> values[] = {{Tamsel::TestDoor::Closed, "Closed"},
                                                             {Tamsel::TestDoor::Open, "Open"},
                                                             {Tamsel::TestDoor::Broken, "Broken"}};
};

namespace {

std::vector<std::string> journal;

struct DoorState : Tamsel::StateBase {
    virtual std::string label() const = 0;
    // Writes down the value the owner reports at this moment, which shows whether the hook ran
    // before or after the switch. The counter belongs to the object, so it also shows whether the
    // object was reused.
    void StateEnter(Component* owner) override {
        ++entries;
        journal.push_back("enter " + label() + " sees " + std::string(enumName(currentOf(owner))));
    }
    void StateExit(Component* owner) override {
        journal.push_back("exit " + label() + " sees " + std::string(enumName(currentOf(owner))));
    }
    // Defined after Door, because the cast needs the complete type.
    static Tamsel::TestDoor currentOf(Component* owner);
    int entries = 0;
};

struct Door : Tamsel::SingletonState<Tamsel::TestDoor, DoorState> {
    // Does nothing, so the initial state comes from the currentState field.
    void SetDefault() override {}
};

Tamsel::TestDoor DoorState::currentOf(Component* owner) {
    // The cast is unchecked, so a DoorState may only be owned by a Door.
    return static_cast<Door*>(owner)->CurrentState();
}

struct ToolkitClosed : DoorState {
    std::string label() const override { return "toolkit-closed"; }
};
struct ToolkitOpen : DoorState {
    std::string label() const override { return "toolkit-open"; }
};
struct GameOpen : DoorState {
    std::string label() const override { return "game-open"; }
};
// Broken has no registration, and the null result of StateOf in the first test depends on that.
TAMSEL_REGISTER_TOOLKIT_STATE(ToolkitClosed, "Tamsel.TestDoorClosed");
TAMSEL_REGISTER_TOOLKIT_STATE(ToolkitOpen, "Tamsel.TestDoorOpen");

Door* makeDoor(Runtime& rt, Tamsel::TestDoor initial, bool showLog = false) {
    SceneObject* o = rt.createObject("door");
    // The batch ends when this function returns, so the door is created with the fields below
    // already set and is bound by the time the caller gets it.
    Runtime::CreationBatch batch(rt);  // fields are set before creation, as a loader would
    Door* d = o->addComponent<Door>();
    d->autoName = true;
    d->currentState = initial;
    d->showLog = showLog;
    return d;
}

}  // namespace

class StateMachineTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    // Runs even when a test fails, so the game's class for Open cannot leak into tests that expect
    // the toolkit's one.
    void TearDown() override { Tamsel::StateRegistry::game().remove("Tamsel.TestDoorOpen"); }
};

TEST_F(StateMachineTest, AutoNameBindsByFullNameAndStartForcesTheInitialState) {
    ScopedLogCapture log;
    Runtime rt;
    Door* d = makeDoor(rt, Tamsel::TestDoor::Closed, true);
    EXPECT_EQ(d->prefixName, "Tamsel.TestDoor");
    EXPECT_EQ(d->Current, nullptr);                            // nothing entered before start
    EXPECT_EQ(d->StateOf(Tamsel::TestDoor::Broken), nullptr);  // no class, no entry
    rt.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter toolkit-closed sees Closed"}));
    // The old and the new name are both Closed: start forces a change to the value the field
    // already holds.
    EXPECT_TRUE(
        log->contains("Change type from \"<color=#00FFFF>Closed</color>\" to "
                      "\"<color=#00FF00>Closed</color>\" ."));
}

TEST_F(StateMachineTest, ExitRunsBeforeTheSwitchAndSameValueDoesNothing) {
    ScopedLogCapture log;
    Runtime rt;
    Door* d = makeDoor(rt, Tamsel::TestDoor::Closed, true);
    rt.frame(0.02f);
    journal.clear();
    d->CurrentState(Tamsel::TestDoor::Open);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit toolkit-closed sees Closed",
                                                 "enter toolkit-open sees Open"}));
    // Taken before the repeated change, so the check below shows that it logs nothing either.
    int lines = static_cast<int>(log->lines().size());
    d->CurrentState(Tamsel::TestDoor::Open);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(static_cast<int>(log->lines().size()), lines);

    // Back to Closed reuses the same object, with its fields.
    DoorState* closed = d->StateOf(Tamsel::TestDoor::Closed);
    d->CurrentState(Tamsel::TestDoor::Closed);
    EXPECT_EQ(d->Current, closed);
    // One entry came from start and one from the return to Closed.
    EXPECT_EQ(closed->entries, 2);
}

TEST_F(StateMachineTest, ChangeBeforeStartEntersAtOnceThenStartReentersIt) {
    Runtime rt;
    Door* d = makeDoor(rt, Tamsel::TestDoor::Closed);
    // The first frame has not run yet, but the states are bound, so this enters Open immediately.
    // Start then forces the same value, which adds an exit and a second enter.
    d->CurrentState(Tamsel::TestDoor::Open);
    rt.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter toolkit-open sees Open",
                                                 "exit toolkit-open sees Open",
                                                 "enter toolkit-open sees Open"}));
}

TEST_F(StateMachineTest, GameClassShadowsToolkitClassOfTheSameName) {
    TAMSEL_REGISTER_GAME_STATE(GameOpen);  // registered under "GameOpen"
    // The macro above used the class name, which matches no key of the door. This entry uses the
    // key that the toolkit's class also has.
    Tamsel::StateRegistry::game().add("Tamsel.TestDoorOpen",
                                      [] { return std::make_unique<GameOpen>(); });
    Runtime rt;
    Door* d = makeDoor(rt, Tamsel::TestDoor::Open);
    rt.frame(0.02f);
    EXPECT_EQ(d->Current->label(), "game-open");
    // Closed has no game class, so the lookup falls back to the toolkit's.
    EXPECT_EQ(d->StateOf(Tamsel::TestDoor::Closed)->label(), "toolkit-closed");
    // The fixture removes only the door's key, so this one has to go here.
    Tamsel::StateRegistry::game().remove("GameOpen");
}

namespace {
enum class Lamp { Off, On };
}
template <>
struct engine::EnumInfo<Lamp> {
    static constexpr std::string_view fullName = "Lamp";
    static constexpr EnumEntry<Lamp> values[] = {{Lamp::Off, "Off"}, {Lamp::On, "On"}};
};

namespace {
// Writes the name of the owner's object, which tells whose owner reached the inner state.
struct LampState : Tamsel::StateBase {
    void StateEnter(Component* owner) override {
        journal.push_back("lamp " + name + " " + owner->object().name());
    }
    std::string name;
};
struct LampOff : LampState {
    LampOff() { name = "off"; }
};
struct LampOn : LampState {
    LampOn() { name = "on"; }
};
TAMSEL_REGISTER_TOOLKIT_STATE(LampOff, "NestOff");
TAMSEL_REGISTER_TOOLKIT_STATE(LampOn, "NestOn");

// A machine that is itself a state, with Door as the owner it receives.
struct NestedMachine : Tamsel::StateMachineBase<Lamp, LampState, Door> {};
}  // namespace

TEST_F(StateMachineTest, NestedMachinePassesTheOuterOwnerDown) {
    Runtime rt;
    Door* d = makeDoor(rt, Tamsel::TestDoor::Closed);
    rt.frame(0.02f);
    journal.clear();
    NestedMachine nested;
    // The owner is handed over before the states are bound with the prefix "Nest", so the first
    // journal line for the lamp already carries the door's name.
    nested.StateEnter(d);
    nested.Init("Nest");
    nested.CurrentState(Lamp::On);
    EXPECT_EQ(journal, (std::vector<std::string>{"lamp off door", "lamp on door"}));
}
