/*
 * Pins the order and timing of component hooks, object destruction, scene loads, events and
 * physics steps. Most tests attach a probe that writes its hooks to a journal and counts its
 * per-frame calls, drive the runtime frame by frame, and then compare the journal's order and the
 * counts. Handles show when an object or component is really gone. The journal is held by
 * reference, so it has to be declared before the runtime that may still call hooks while it is
 * torn down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal as "<name>.<hook>".
struct Journal {
    std::vector<std::string> lines;
    bool has(const std::string& s) const {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    }
    // Gives -1 for a line that was not recorded, which compares as earlier than any recorded one.
    int indexOf(const std::string& s) const {
        auto it = std::find(lines.begin(), lines.end(), s);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

class Probe : public Component {
  public:
    Probe(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onPhysicsStep() override { ++steps; }
    void onUpdate() override {
        ++updates;
        // Only the first update goes into the journal, enough to compare its place with the start;
        // later ones are just counted.
        if (updates == 1) log("update");
    }
    void onAfterUpdate() override { ++afterUpdates; }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    int steps = 0, updates = 0, afterUpdates = 0;

  private:
    void log(const char* hook) { j_.lines.push_back(name_ + "." + hook); }
    Journal& j_;
    std::string name_;
};

// One frame of this length is expected to bring exactly one physics step.
constexpr float kFrame = 1.0f / 50.0f;

}  // namespace

TEST(Lifecycle, SceneCreatesEveryComponentBeforeStartingAny) {
    Journal j;  // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    rt.setBuildList({{"main", "", [&](Scene& s) {
                          s.createObject("a")->addComponent<Probe>(j, "a");
                          s.createObject("b")->addComponent<Probe>(j, "b");
                      }}});
    rt.loadSceneNow(0);
    // Create and enable run in pairs as each component is added; the starts wait until the scene's
    // build function has finished, so a start can rely on every object of the scene.
    std::vector<std::string> expected{"a.create", "a.enable", "b.create",
                                      "b.enable", "a.start",  "b.start"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, ComponentAddedLaterIsCreatedAtOnceAndStartedBeforeItsFirstFrame) {
    Journal j;  // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    // These frames run first so that the component joins a runtime already under way, not one
    // about to run its first frame.
    rt.runFrames(2, kFrame);
    auto* p = rt.createObject("late")->addComponent<Probe>(j, "late");
    EXPECT_TRUE(j.has("late.create"));
    EXPECT_FALSE(j.has("late.start"));
    rt.frame(kFrame);
    EXPECT_LT(j.indexOf("late.start"), j.indexOf("late.update"));
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->steps, 1);  // started before the frame's physics step too
}

TEST(Lifecycle, InactiveObjectIsCreatedAndStartedWhenActivated) {
    Journal j;  // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    SceneObject* parent = rt.createObject("parent");
    SceneObject* child = rt.createObject("child", &parent->transform());
    // The parent is switched off before the component is added, so not even create may run: the
    // journal stays empty through three frames.
    parent->setActive(false);
    auto* p = child->addComponent<Probe>(j, "child");
    rt.runFrames(3, kFrame);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(rt.find("child"), nullptr);  // hidden from searches
    EXPECT_EQ(rt.findFirst<Probe>(), nullptr);

    // Create runs inside this call, while start waits for the next frame, as it does for a
    // component newly added to an active object.
    parent->setActive(true);
    EXPECT_TRUE(j.has("child.create"));
    rt.frame(kFrame);
    EXPECT_TRUE(j.has("child.start"));
    EXPECT_EQ(p->updates, 1);

    // Disable is reported at once and the two frames that follow add no update, so the count stays
    // at 1.
    parent->setActive(false);
    EXPECT_TRUE(j.has("child.disable"));
    rt.runFrames(2, kFrame);
    EXPECT_EQ(p->updates, 1);
}

TEST(Lifecycle, DeferredDestructionWaitsForTheEndOfTheFrameImmediateDoesNot) {
    Journal j;  // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    SceneObject* a = rt.createObject("a");
    SceneObject* child = rt.createObject("a-child", &a->transform());
    child->addComponent<Probe>(j, "child");
    SceneObject* b = rt.createObject("b");
    Handle<SceneObject> ha(a), hb(b), hchild(child);
    Handle<Probe> hprobe(child->getComponent<Probe>());

    // Only marks the object: its handle still reads as set and no hook has run until the frame
    // ends.
    rt.destroy(a);
    EXPECT_TRUE(ha);
    EXPECT_FALSE(j.has("child.destroy"));
    rt.frame(kFrame);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hchild);  // the subtree goes with it
    EXPECT_FALSE(hprobe);
    EXPECT_TRUE(ha == nullptr);
    EXPECT_LT(j.indexOf("child.disable"), j.indexOf("child.destroy"));

    rt.destroyImmediate(b);
    EXPECT_FALSE(hb);
    // The count is already zero without another frame, since the first object and its child went
    // with the frame above.
    EXPECT_EQ(rt.activeScene().liveObjectCount(), 0u);
}

TEST(Lifecycle, ObjectDestroyingItselfInsideItsUpdateIsSafe) {
    struct SelfDestruct : Component {
        void onUpdate() override {
            runtime().destroyImmediate(&object());
            // Touches a member after the object was destroyed, so the component's memory has to
            // last until the hook returns.
            ++calls;
        }
        int calls = 0;
    };
    Runtime rt;
    Handle<SelfDestruct> h(rt.createObject("x")->addComponent<SelfDestruct>());
    rt.runFrames(3, kFrame);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, SceneReloadDropsListenersOfDestroyedComponentsAndKeepsSurvivors) {
    Event<int> globalEvent;  // outlives scene loads, like the game's event table
    int liveCalls = 0, deadCalls = 0;
    struct Listener : Component {};
    Runtime rt;
    int loads = 0;
    rt.setBuildList({{"main", "", [&](Scene& s) {
                          auto* l = s.createObject("listener")->addComponent<Listener>();
                          // The first load and the first two reloads see 0, 1 and 2 here and add a
                          // listener that must not be called; the third reload sees 3 and adds the
                          // one that must.
                          if (loads++ < 3) {
                              // Passing the component ties the entry to it, so the entry goes when
                              // the scene load destroys the component.
                              globalEvent.add([&](int) { ++deadCalls; }, l);
                          } else {
                              globalEvent.add([&](int) { ++liveCalls; }, l);
                          }
                      }}});
    rt.loadSceneNow(0);
    SceneObject* keeper = rt.createObject("keeper");
    // Without this the first reload would destroy the object along with the scene it was created
    // in.
    keeper->surviveSceneLoads();
    Handle<SceneObject> hk(keeper);
    for (int i = 0; i < 3; ++i) {
        rt.reloadActiveScene();
        rt.frame(kFrame);
    }
    // Never raised in between, the event still holds no entry of a destroyed listener.
    EXPECT_EQ(globalEvent.storedCount(), 1u);
    globalEvent.raise(1);
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(liveCalls, 1);
    EXPECT_EQ(globalEvent.listenerCount(), 1u);
    EXPECT_TRUE(hk);
    EXPECT_EQ(rt.find("keeper"), keeper);
    // One first load and three reloads make 4.
    EXPECT_EQ(rt.sceneLoadCount(), 4);
}

TEST(Lifecycle, EventsCallInOrderAndAllowNestedRaise) {
    Event<int> e;
    Event<> inner;
    std::vector<std::string> calls;
    inner.add([&] { calls.push_back("inner"); });
    e.add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // Raising another event from inside a listener must finish that event before the outer one
        // goes on, hence "inner" between "first" and "second".
        inner.raise();
    });
    int id = e.add([&](int) { calls.push_back("second"); });
    e.add([&](int) { calls.push_back("third"); });
    e.raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first7", "inner", "second", "third"}));
    calls.clear();
    // Removing the middle listener by its id leaves the order of the other two as it was.
    e.remove(id);
    e.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "inner", "third"}));
}

TEST(Lifecycle, PhysicsStepsFollowTheFixedStepAccumulator) {
    Journal j;  // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    auto* p = rt.createObject("p")->addComponent<Probe>(j, "p");
    rt.runFrames(60, 1.0f / 60.0f);  // one second
    // One second holds 50 steps of 0.02 s, though there were 60 frames: some frames bring no step,
    // while update and after-update run once in each.
    EXPECT_EQ(p->steps, 50);
    EXPECT_EQ(p->updates, 60);
    EXPECT_EQ(p->afterUpdates, 60);
    // Half speed turns the next real second into 0.5 s of game time: 25 more steps make 75, scaled
    // time reaches 1.5 and unscaled time 2.0.
    rt.time().timeScale = 0.5f;
    rt.runFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(p->steps, 75);
    EXPECT_NEAR(rt.time().time, 1.5, 1e-4);
    EXPECT_NEAR(rt.time().unscaledTime, 2.0, 1e-4);
    EXPECT_EQ(rt.time().frameCount, 120);
}

TEST(Lifecycle, ComponentsFoundByInterfaceInChildrenAndParents) {
    // Not a component itself, so the searches and the handle below must work through a type
    // unrelated to the component base.
    struct IHit {
        virtual ~IHit() = default;
    };
    struct Hit : Component, IHit {};
    struct Other : Component {};
    Runtime rt;
    SceneObject* root = rt.createObject("root");
    SceneObject* mid = rt.createObject("mid", &root->transform());
    SceneObject* leaf = rt.createObject("leaf", &mid->transform());
    auto* hit = leaf->addComponent<Hit>();
    root->addComponent<Other>();
    EXPECT_EQ(root->getComponentInChildren<IHit>(), hit);
    EXPECT_EQ(leaf->getComponentInParent<Other>(), root->getComponent<Other>());
    EXPECT_EQ(leaf->getComponent<IHit>(), hit);
    Handle<IHit> h(static_cast<IHit*>(hit));
    EXPECT_EQ(h.get(), hit);
    // Switching off the middle object hides the leaf below it, although the leaf itself is still
    // on; passing true looks into inactive objects too.
    mid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<IHit>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<IHit>(true), hit);
    rt.destroyImmediate(leaf);
    // A handle made from the interface pointer empties just like one made from the component.
    EXPECT_FALSE(h);
}
