/*
 * Checks how the runtime calls component hooks: an exception from a hook is logged and the frame
 * carries on for the others. One test repeats the same scene for each listed hook, with a
 * component that throws from it beside one that counts updates, then reads the log, the counts and
 * the enabled flag. Static assertions pin which per-frame walks a class belongs to, and a last
 * test adds, destroys and disables components between frames and compares their update counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/component_hooks.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Throws from the one hook it is told to.
class Thrower : public Component {
  public:
    explicit Thrower(Hook hook) : hook_(hook) {}
    int updates = 0;

    void onCreate() override { maybeThrow(Hook::Create); }
    void onEnable() override { maybeThrow(Hook::Enable); }
    void onStart() override { maybeThrow(Hook::Start); }
    void onPhysicsStep() override { maybeThrow(Hook::PhysicsStep); }
    void onUpdate() override {
        // The throw comes first, so an update that throws is not counted.
        maybeThrow(Hook::Update);
        ++updates;
    }
    void onAfterUpdate() override { maybeThrow(Hook::AfterUpdate); }
    void onDisable() override { maybeThrow(Hook::Disable); }
    void onDestroy() override { maybeThrow(Hook::Destroy); }
    void onApplicationPause(bool) override { maybeThrow(Hook::ApplicationPause); }

  private:
    void maybeThrow(Hook h) {
        if (h == hook_) throw std::runtime_error("boom in " + std::string(hookName(h)));
    }
    Hook hook_;
};

class Counter : public Component {
  public:
    int updates = 0;
    void onUpdate() override { ++updates; }
};

}  // namespace

TEST(HookGuard, AnExceptionFromAnyHookIsLoggedOnceAndStopsOnlyThatComponent) {
    const Hook hooks[] = {Hook::Create,      Hook::Enable,  Hook::Start,
                          Hook::PhysicsStep, Hook::Update,  Hook::AfterUpdate,
                          Hook::Disable,     Hook::Destroy, Hook::ApplicationPause};
    for (Hook hook : hooks) {
        const std::string name(hookName(hook));
        SCOPED_TRACE(name);
        ScopedLogCapture log;
        Runtime rt;
        // One empty scene gives the load at the end of the pass something to load.
        rt.setBuildList({{"empty", "", [](Scene&) {}}});
        SceneObject* bystander = rt.createObject("bystander");
        auto* counter = bystander->addComponent<Counter>();
        SceneObject* o = rt.createObject("Crate");
        auto* thrower = o->addComponent<Thrower>(hook);

        rt.runFrames(3, 0.02f);
        rt.setApplicationPaused(true);
        // Plain frames bring about neither a disable nor a destroy, so these two cases trigger
        // them by hand.
        if (hook == Hook::Disable) thrower->setEnabled(false);
        if (hook == Hook::Destroy) rt.destroy(o);
        rt.runFrames(3, 0.02f);

        // A component already on its way out gets a log line without the note about disabling, and
        // its enabled flag is not checked below.
        const bool leaving = hook == Hook::Disable || hook == Hook::Destroy;
        EXPECT_EQ(log->count("\"Crate\" Thrower." + name + " threw: boom in " + name +
                             (leaving ? "" : "; the component is disabled")),
                  1);
        // Three frames before the pause and three after it: pausing does not stop updates driven
        // by hand, so 3 + 3 = 6.
        EXPECT_EQ(counter->updates, 6) << "the frame went on for everyone else";
        if (!leaving) {
            EXPECT_FALSE(thrower->enabled());
            // Stopped at once: the first frame's step comes before its update, its after-update
            // after it; the pause comes after three frames.
            const int updates = hook == Hook::AfterUpdate        ? 1
                                : hook == Hook::ApplicationPause ? 3
                                                                 : 0;
            EXPECT_EQ(thrower->updates, updates);
        }
        // No walk was left open: an immediate scene load outside a frame happens now.
        const int loads = rt.sceneLoadCount();
        rt.loadSceneNow(0);
        EXPECT_EQ(rt.sceneLoadCount(), loads + 1);
    }
}

namespace {
struct Base : Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
};
struct Derived : Base {};
struct OnlyStart : Component {
    void onStart() override {}
};
// Access makes no difference: a private override still puts the class in the walk.
class Private : public Component {
    void onAfterUpdate() override {}
};
}  // namespace

// The frame walks a component only for the hooks its class (or a base of it) overrides.
static_assert(detail::walkedHooksOf<Derived>() == kWalksUpdate);
// Start is not one of the per-frame walks, so overriding it alone gives an empty mask.
static_assert(detail::walkedHooksOf<OnlyStart>() == 0);
static_assert(detail::walkedHooksOf<Private>() == kWalksAfterUpdate);
static_assert(detail::walkedHooksOf<Thrower>() == kWalksAll);

TEST(HookGuard, ComponentsAddedOrDestroyedBetweenWalksAreWalkedExactlyWhileTheyLive) {
    Runtime rt;
    SceneObject* a = rt.createObject("a");
    auto* first = a->addComponent<Counter>();
    a->addComponent<OnlyStart>();
    rt.runFrames(2, 0.02f);
    auto* derived = rt.createObject("b")->addComponent<Derived>();
    auto* second = rt.createObject("c")->addComponent<Counter>();
    rt.runFrames(2, 0.02f);
    rt.destroy(&first->object());
    rt.frame(0.02f);
    rt.frame(0.02f);
    // Both joined after the first two frames, then lived through 2 + 2 more, the last two while an
    // older component's object was being removed.
    EXPECT_EQ(second->updates, 4);
    EXPECT_EQ(derived->updates, 4);
    second->setEnabled(false);
    rt.frame(0.02f);
    EXPECT_EQ(second->updates, 4);
}
