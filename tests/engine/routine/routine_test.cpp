/*
 * Runs routines on a real runtime, frame by frame, and checks in which frame and phase they
 * resume, and what ends them. Routines belong to a component; the helpers note when its update
 * hook ran, count frames and show whether a routine's locals still exist. Starting a routine runs
 * it at once up to its first wait, so frame counts are measured from the frame of the start.
 * Variables that routines refer to must outlive the runtime that holds them, so the tests declare
 * them before it or end the routine first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/routine/routine_scheduler.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// Owner of the routines under test; records when its per-frame hook last ran.
class Owner : public Component {
  public:
    // The flag goes up inside the update hook, so a waitUntil checked after the hooks sees it in
    // the same frame.
    void onUpdate() override {
        lastUpdateFrame = time().frameCount;
        if (raiseFlagAtFrame == time().frameCount) flag = true;
    }
    int64_t lastUpdateFrame = -1;
    // Frame counts are not negative, so -1 means the flag is never raised.
    int64_t raiseFlagAtFrame = -1;
    bool flag = false;
};

// Where and when a routine came back from its wait.
struct Resume {
    // Stays -1 when the routine never resumed, which no expected frame matches.
    int64_t frame = -1;
    bool inPhysicsStep = false;
    bool afterFrameHooks = false;
};

// Must be called right after the wait, with no other wait between. The owner's last update equals
// the current frame only if the hooks have already run in it, so a resume in the physics step
// gives false.
void record(Owner& o, Resume& r) {
    r.frame = o.time().frameCount;
    r.inPhysicsStep = o.time().inPhysicsStep;
    r.afterFrameHooks = o.lastUpdateFrame == r.frame;
}

// Ends in the pass of its last wait: started in frame 0 with 3, it resumes in frames 1, 2 and 3
// and is finished in frame 3.
Routine waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await nextFrame();
}

enum class Kind { ScaledSeconds, RealSeconds, Frame, PhysicsStep, Until, OtherRoutine };

// The owner and the result are held by reference across the wait, so both must live until the
// routine has ended.
Routine waitOnce(Owner& o, Kind kind, Resume& r) {
    switch (kind) {
        case Kind::ScaledSeconds:
            co_await waitSeconds(1.0f);
            break;
        case Kind::RealSeconds:
            co_await waitRealSeconds(1.0f);
            break;
        case Kind::Frame:
            co_await nextFrame();
            break;
        case Kind::PhysicsStep:
            co_await nextPhysicsStep();
            break;
        case Kind::Until:
            co_await waitUntil([&o] { return o.flag; });
            break;
        case Kind::OtherRoutine:
            co_await startRoutine(o, waitFrames(3));
            break;
    }
    record(o, r);
}

// Counts the frames it lives through; `alive` tells whether its frame (and locals) exist.
struct AliveFlag {
    // Refers to a flag outside the routine, because the flag has to be readable after the
    // routine's own locals are destroyed.
    bool& alive;
    explicit AliveFlag(bool& a) : alive(a) { alive = true; }
    ~AliveFlag() { alive = false; }
};

// Has no end of its own, so it goes away only when stopped. The guard is built when the body first
// runs and destroyed with the coroutine frame, which makes `alive` show whether the locals were
// freed.
Routine countFrames(int& count, bool& alive) {
    AliveFlag guard(alive);
    for (;;) {
        co_await nextFrame();
        ++count;
    }
}

// The runtime has to be declared before the owner, since members are initialised in order of
// declaration and the owner is created from it.
struct Fixture {
    Runtime rt;
    Owner* owner = rt.createObject("owner")->addComponent<Owner>();
};

}  // namespace

TEST(Routine, EachWaitResumesWhenItsConditionIsMetUnderHalfTimeScale) {
    struct Case {
        Kind kind;
        int64_t frame;  // frame of the resume, with 0.02 s frames at time scale 0.5
        bool inPhysicsStep;
    };
    // Real time ignores the scale: 1 s / 0.02 s = 50 frames. The Until case follows from the flag
    // raised in frame 7.
    const Case cases[] = {
        {Kind::ScaledSeconds, 100, false},  // 1 s of game time = 100 frames of 0.01 s
        {Kind::RealSeconds, 50, false},
        {Kind::Frame, 1, false},
        {Kind::PhysicsStep, 2, true},  // 0.01 s of game time per frame: a step every 2nd frame
        {Kind::Until, 7, false},
        {Kind::OtherRoutine, 3, false},  // same pass as the awaited routine ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Declared before the fixture, so it is destroyed after the runtime whose routine writes
        // to it.
        Resume r;
        Fixture f;
        f.rt.time().timeScale = 0.5f;
        f.owner->raiseFlagAtFrame = 7;
        RoutineHandle h = startRoutine(*f.owner, waitOnce(*f.owner, c.kind, r));
        EXPECT_TRUE(h.running());
        // Ten frames more than the slowest case needs, so a resume that comes a little late shows
        // up as a wrong frame and not as a missing one.
        f.rt.runFrames(110, kFrame);
        EXPECT_EQ(r.frame, c.frame);
        EXPECT_EQ(r.inPhysicsStep, c.inPhysicsStep);
        // Physics steps come before the update hooks of a frame; the other waits resume after
        // them.
        EXPECT_EQ(r.afterFrameHooks, !c.inPhysicsStep);
        EXPECT_TRUE(h.finished());
    }
}

TEST(Routine, OneWaitObjectServesManyRoutinesAtOnce) {
    // 0.1 s is 5 frames of 0.02 s. The first routine starts in frame 0 and resumes in 5 and 10,
    // the second starts after frame 2 and resumes in 7 and 12. If the wait object kept the elapsed
    // time itself, the two would disturb each other.
    const WaitSeconds shared(0.1f);
    std::vector<int64_t> resumes;
    struct Body {
        // A static function has its parameters stored in the coroutine frame. Captures of a lambda
        // would stay in the lambda object, which may be gone by the time the routine resumes.
        static Routine run(const WaitSeconds& w, Owner& o, std::vector<int64_t>& out) {
            co_await w;
            out.push_back(o.time().frameCount);
            co_await w;
            out.push_back(o.time().frameCount);
        }
    };
    Fixture f;
    auto a = startRoutine(*f.owner, Body::run(shared, *f.owner, resumes));
    f.rt.runFrames(2, kFrame);
    auto b = startRoutine(*f.owner, Body::run(shared, *f.owner, resumes));
    f.rt.runFrames(20, kFrame);
    EXPECT_EQ(resumes, (std::vector<int64_t>{5, 7, 10, 12}));
    EXPECT_FLOAT_EQ(shared.seconds(), 0.1f);
}

TEST(Routine, StartRunsTheBodyUpToItsFirstWait) {
    Fixture f;
    int steps = 0;
    struct Body {
        static Routine endsAtOnce(int& steps) {
            ++steps;
            co_return;
        }
        static Routine waitsForChild(Owner& o, int& steps) {
            co_await startRoutine(o, endsAtOnce(steps));  // ended already: no suspension
            ++steps;
        }
    };
    RoutineHandle h = startRoutine(*f.owner, Body::endsAtOnce(steps));
    EXPECT_TRUE(h.finished());
    EXPECT_EQ(steps, 1);
    RoutineHandle parent = startRoutine(*f.owner, Body::waitsForChild(*f.owner, steps));
    EXPECT_TRUE(parent.finished());
    // One step from the first routine, one from the child and one from the parent after it, all
    // without running a frame.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(RoutineHandle().status(), RoutineStatus::None);
}

TEST(Routine, StopByHandleEndsItAndFreesItsLocals) {
    Fixture f;
    int count = 0;
    bool alive = false;
    RoutineHandle h = startRoutine(*f.owner, countFrames(count, alive));
    // Both handles refer to one routine, so a stop through either is seen through the other.
    RoutineHandle copy = h;
    f.rt.runFrames(3, kFrame);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(alive);
    h.stop();
    EXPECT_TRUE(copy.stopped());
    // Checked before another frame runs: stopping frees the locals at once, not in the next pass.
    EXPECT_FALSE(alive);
    f.rt.runFrames(3, kFrame);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(f.rt.system<RoutineScheduler>().runningCount(), 0u);
}

TEST(Routine, RoutineStoppingItselfDoesNotPassItsNextWait) {
    Fixture f;
    int after = 0;
    RoutineHandle self;
    struct Body {
        // Takes the handle by reference because it is assigned only when startRoutine returns,
        // after the body has reached its first wait. Without that wait, stop() would be called on
        // a handle that is still empty.
        static Routine run(RoutineHandle& self, int& after) {
            co_await nextFrame();
            self.stop();
            ++after;  // the code up to the next wait still runs
            co_await nextFrame();
            ++after;
        }
    };
    self = startRoutine(*f.owner, Body::run(self, after));
    f.rt.runFrames(4, kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(self.stopped());
}

TEST(Routine, StopsWithItsComponentOrObjectButNotWhenOnlyDisabled) {
    enum class End {
        DestroyLater,
        DestroyNow,
        DeactivateObject,
        DeactivateParent,
        DisableOnly,
        DisableThenDeactivate,
        StopAllOfOwner
    };
    struct Case {
        End how;
        bool stops;
        int frames;  // frames the routine counted out of 5
    };
    // Two frames are counted before the ending and three run after it, so a routine that lives on
    // reaches 5 and one stopped at once stays at 2.
    const Case cases[] = {
        {End::DestroyLater, true, 3},  // the object goes at the end of the next frame
        {End::DestroyNow, true, 2},
        {End::DeactivateObject, true, 2},
        {End::DeactivateParent, true, 2},
        {End::DisableOnly, false, 5},
        {End::DisableThenDeactivate, true, 2},  // no deactivation hook for a disabled owner
        {End::StopAllOfOwner, true, 2},
    };
    for (auto [how, stops, frames] : cases) {
        SCOPED_TRACE(static_cast<int>(how));
        int count = 0;
        bool alive = false;
        Runtime rt;
        SceneObject* parent = rt.createObject("parent");
        SceneObject* child = rt.createObject("child", &parent->transform());
        Owner* owner = child->addComponent<Owner>();
        RoutineHandle h = startRoutine(*owner, countFrames(count, alive));
        rt.runFrames(2, kFrame);
        switch (how) {
            case End::DestroyLater:
                rt.destroy(child);
                break;
            case End::DestroyNow:
                // Destroys only the component; its object stays, so this shows that the routine
                // depends on the component itself.
                rt.destroyImmediate(owner);
                break;
            case End::DeactivateObject:
                child->setActive(false);
                break;
            case End::DeactivateParent:
                parent->setActive(false);
                break;
            case End::DisableOnly:
                owner->setEnabled(false);
                break;
            case End::DisableThenDeactivate:
                // The order matters: the component must already be disabled when its object is
                // deactivated.
                owner->setEnabled(false);
                child->setActive(false);
                break;
            case End::StopAllOfOwner:
                stopRoutines(*owner);
                break;
        }
        rt.runFrames(3, kFrame);
        EXPECT_EQ(h.stopped(), stops);
        EXPECT_EQ(alive, !stops);
        EXPECT_EQ(count, frames);
    }
}

// The refusal gives an empty handle, not a stopped one. The routine object is created by the call,
// but its body does not run, so `alive` is never set.
TEST(Routine, CannotStartOnAnInactiveObject) {
    ScopedLogCapture cap;
    Fixture f;
    f.owner->object().setActive(false);
    int count = 0;
    bool alive = false;
    RoutineHandle h = startRoutine(*f.owner, countFrames(count, alive));
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(alive);
    EXPECT_TRUE(cap->contains("Routine not started: \"owner\""));
}

TEST(Routine, WaiterGoesOnWhenTheAwaitedRoutineIsStoppedWithItsComponent) {
    Fixture f;
    // The awaited routine has an owner on another object, so destroying that object leaves the
    // waiter's owner in place.
    Owner* other = f.rt.createObject("other")->addComponent<Owner>();
    int count = 0;
    bool alive = false;
    RoutineHandle child = startRoutine(*other, countFrames(count, alive));
    Resume r;
    struct Body {
        static Routine run(Owner& o, RoutineHandle child, Resume& r) {
            // A stopped routine counts as ended for its waiter; otherwise this wait would never
            // finish, as the child has no end of its own.
            co_await child;
            record(o, r);
        }
    };
    startRoutine(*f.owner, Body::run(*f.owner, child, r));
    f.rt.runFrames(2, kFrame);
    f.rt.destroy(&other->object());
    f.rt.runFrames(2, kFrame);  // destroyed at the end of frame 3, the waiter resumes in frame 4
    EXPECT_TRUE(child.stopped());
    EXPECT_EQ(r.frame, 4);
}

TEST(Routine, ExceptionIsLoggedAndStopsOnlyThatRoutine) {
    ScopedLogCapture cap;
    Fixture f;
    struct Body {
        static Routine fails() {
            co_await nextFrame();
            throw std::runtime_error("lost the target");
        }
    };
    int count = 0;
    bool alive = false;
    RoutineHandle bad = startRoutine(*f.owner, Body::fails());
    // Started after the failing one and on the same owner. Its count of 3 includes frame 1, in
    // which the other throws, so the exception cuts short neither the pass nor the owner's other
    // routines.
    RoutineHandle good = startRoutine(*f.owner, countFrames(count, alive));
    f.rt.runFrames(3, kFrame);
    EXPECT_TRUE(bad.stopped());
    EXPECT_TRUE(good.running());
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(cap->contains("Routine on \"owner\" stopped by an exception: lost the target"));
}

TEST(Routine, SceneLoadStopsTheRoutinesOfItsObjects) {
    int count = 0;
    bool alive = false;
    Runtime rt;
    rt.setBuildList(
        {{"level", "", [](Scene& s) { s.createObject("runner")->addComponent<Owner>(); }}});
    rt.loadSceneNow(0);
    RoutineHandle h = startRoutine(*rt.findFirst<Owner>(), countFrames(count, alive));
    rt.runFrames(2, kFrame);
    // Only requests the load, which is carried out during the frame that follows. The same scene
    // is loaded again, so a new runner appears but the old one's routine must not carry over.
    rt.loadScene(0);
    rt.frame(kFrame);
    EXPECT_TRUE(h.stopped());
    EXPECT_FALSE(alive);
    EXPECT_EQ(rt.system<RoutineScheduler>().runningCount(), 0u);
}
