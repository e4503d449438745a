#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/tween/fade_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// What a tween did: the last value it wrote and how often its callbacks ran.
struct Probe {
    float value = -1;  // -1: never written
    int writes = 0;
    int updates = 0;
    int completions = 0;
    auto setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    auto update() {
        return [this] { ++updates; };
    }
    auto complete() {
        return [this] { ++completions; };
    }
};

// A component with an opacity, as a UI group would have.
class Faded : public Component {
  public:
    float alpha = 1;
    Color color{0.2f, 0.4f, 0.6f, 1};
};

struct Fixture {
    Runtime rt;
    TweenSystem& tweens = rt.system<TweenSystem>();

    TweenHandle linear(Probe& p, float duration) {
        return tweens.value(0.0f, 1.0f, duration, p.setter())
            .setEase(Ease::Linear)
            .onUpdate(p.update())
            .onComplete(p.complete());
    }
};

}  // namespace

TEST(Tween, DelayThenRunsToItsEndAndCompletesOnce) {
    Probe p;
    Fixture f;
    f.linear(p, 0.5f).setDelay(0.2f);
    struct Step {
        int frames;
        float value;
        int completions;
    };
    const Step steps[] = {
        {5, -1, 0},                 // still in the delay: nothing written
        {5, 0, 0},                  // 0.2 s: the delay ends, the start value is written
        {1, 0.04f, 0},              // one frame into the tween
        {9, 0.4f, 0},  {15, 1, 1},  // 0.2 + 0.5 s
        {10, 1, 1},                 // a completed tween never runs again
    };
    int frame = 0;
    for (const Step& s : steps) {
        f.rt.runFrames(s.frames, kFrame);
        frame += s.frames;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(p.value, s.value, 1e-5f);
        EXPECT_EQ(p.completions, s.completions);
    }
    EXPECT_EQ(p.writes, 26);
    EXPECT_EQ(f.tweens.liveCount(), 0u);
}

TEST(Tween, RunsInScaledTimeUnlessUnscaled) {
    Probe scaled, real;
    Fixture f;
    f.rt.time().timeScale = 0.5f;
    f.linear(scaled, 1.0f);
    f.linear(real, 1.0f).setUnscaled();
    f.rt.runFrames(50, kFrame);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-5f);
    EXPECT_EQ(real.completions, 1);
    f.rt.runFrames(49, kFrame);
    EXPECT_EQ(scaled.completions, 0);
    f.rt.frame(kFrame);
    EXPECT_EQ(scaled.completions, 1);
}

TEST(Tween, KillStopsWhereItIsAndCompletingJumpsToTheEnd) {
    Probe killed, completed, waiting;
    Fixture f;
    TweenHandle a = f.linear(killed, 1.0f);
    TweenHandle b = f.linear(completed, 1.0f);
    TweenHandle c = f.linear(waiting, 1.0f).setDelay(5);
    f.rt.runFrames(10, kFrame);
    a.kill();
    b.kill(true);
    c.complete();  // never began: reads its start, then jumps to the end
    EXPECT_FALSE(a.active() || b.active() || c.active());
    EXPECT_NEAR(killed.value, 0.2f, 1e-5f);
    EXPECT_EQ(killed.completions, 0);
    EXPECT_EQ(completed.value, 1);
    EXPECT_EQ(completed.completions, 1);
    EXPECT_EQ(waiting.value, 1);
    EXPECT_EQ(waiting.completions, 1);
    b.kill(true);  // already over: nothing more
    f.rt.runFrames(60, kFrame);
    EXPECT_NEAR(killed.value, 0.2f, 1e-5f);
    EXPECT_EQ(completed.completions + killed.completions + waiting.completions, 2);
}

TEST(Tween, KillByTargetTouchesOnlyThatTarget) {
    Probe onA, onA2, onB, onId, loose;
    Fixture f;
    SceneObject* a = f.rt.createObject("a");
    SceneObject* b = f.rt.createObject("b");
    f.linear(onA, 1).setTarget(a);
    f.linear(onA2, 1).setTarget(&a->transform());  // a transform stands for its object
    f.linear(onB, 1).setTarget(b);
    f.linear(onId, 1).setTarget(TweenTarget::id(42));
    f.linear(loose, 1);
    f.rt.runFrames(5, kFrame);

    EXPECT_EQ(f.tweens.killTarget(a), 2);
    EXPECT_EQ(f.tweens.killTarget(TweenTarget::id(42), true), 1);
    EXPECT_EQ(f.tweens.killTarget(nullptr), 0);  // the empty target has no tweens
    EXPECT_EQ(onId.completions, 1);
    EXPECT_EQ(f.tweens.liveCount(), 2u);
    f.rt.runFrames(5, kFrame);
    EXPECT_NEAR(onA.value, 0.1f, 1e-5f);
    EXPECT_NEAR(onB.value, 0.2f, 1e-5f);

    EXPECT_EQ(f.tweens.killAll(true), 2);
    EXPECT_EQ(onB.completions + loose.completions, 2);
    EXPECT_EQ(onA.completions + onA2.completions, 0);
}

TEST(Tween, TweensOfDestroyedTargetsAreDroppedWithoutACall) {
    Probe onObject, onComponent, guarded;
    Fixture f;
    SceneObject* mover = f.rt.createObject("mover");
    Faded* faded = f.rt.createObject("faded")->addComponent<Faded>();
    SceneObject* other = f.rt.createObject("other");
    f.linear(onObject, 1).setTarget(mover);
    f.linear(onComponent, 1).setTarget(faded);
    // A transform tween retargeted elsewhere still dies with the transform it moves.
    TweenHandle moved = tweenLocalPosition(mover->transform(), Vec3(1, 0, 0), 1).setTarget(other);
    f.linear(guarded, 1).setTarget(other);
    f.rt.runFrames(5, kFrame);
    f.rt.destroy(mover);
    f.rt.destroyImmediate(faded);
    f.rt.runFrames(60, kFrame);
    EXPECT_FALSE(moved.active());
    EXPECT_NEAR(onObject.value, 0.12f, 1e-5f);  // one more frame before the deferred destroy
    EXPECT_NEAR(onComponent.value, 0.1f, 1e-5f);
    EXPECT_EQ(onObject.completions + onComponent.completions, 0);
    EXPECT_EQ(guarded.completions, 1);
    EXPECT_EQ(f.tweens.liveCount(), 0u);
}

TEST(Tween, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float value;
        int completions;
    };
    // 0.1 s linear cycles of 0 to 1 with 0.02 s frames.
    const Case cases[] = {
        {3, LoopType::Restart, 2, 0.4f, 0},
        {3, LoopType::Restart, 7, 0.4f, 0},  // second cycle
        {3, LoopType::Restart, 15, 1, 1},
        {2, LoopType::Yoyo, 7, 0.6f, 0},  // back again in the second cycle
        {2, LoopType::Yoyo, 10, 0, 1},    // a yoyo with an even count ends at its start
        {3, LoopType::Yoyo, 15, 1, 1},
        {-1, LoopType::Yoyo, 1007, 0.6f, 0},  // endless: cycle 201 runs backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, " << c.frames << " frames");
        Probe p;
        Fixture f;
        TweenHandle h = f.linear(p, 0.1f).setLoops(c.loops, c.type);
        f.rt.runFrames(c.frames, kFrame);
        EXPECT_NEAR(p.value, c.value, 1e-4f);
        EXPECT_EQ(p.completions, c.completions);
        EXPECT_EQ(h.active(), c.completions == 0);
        if (c.loops < 0) {
            h.complete();  // an endless tween completes at the end of its current cycle
            EXPECT_EQ(p.value, 0);
            EXPECT_EQ(p.completions, 1);
        }
    }
}

TEST(Tween, DelayedCallRunsOnceUnlessKilled) {
    int calls = 0, cancelled = 0;
    Fixture f;
    f.tweens.delayedCall(0.5f, [&] { ++calls; });
    TweenHandle h = f.tweens.delayedCall(0.5f, [&] { ++cancelled; });
    f.rt.runFrames(15, kFrame);
    h.kill();
    f.rt.runFrames(9, kFrame);
    EXPECT_EQ(calls, 0);
    f.rt.frame(kFrame);  // 25 frames: 0.5 s
    EXPECT_EQ(calls, 1);
    f.rt.runFrames(50, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(Tween, CallbacksMayChainKillAndRetargetSafely) {
    Fixture f;
    // A swing that restarts itself from its completion, as endless props do.
    int swings = 0;
    SceneObject* prop = f.rt.createObject("prop");
    std::function<void()> swing = [&] {
        ++swings;
        tweenLocalPosition(prop->transform(), Vec3(0, swings % 2, 0), 0.1f).onComplete(swing);
    };
    swing();
    // A tween that kills itself from its update and one that replaces its own update.
    int selfKilledUpdates = 0, replaced = 0;
    TweenHandle selfKilled;
    selfKilled = f.tweens.value(0.0f, 1.0f, 1, [](float) {}).onUpdate([&] {
        ++selfKilledUpdates;
        selfKilled.kill(true);
    });
    TweenHandle replacing;
    replacing = f.tweens.value(0.0f, 1.0f, 1, [](float) {}).onUpdate([&] {
        replacing.onUpdate([&] { ++replaced; });
    });
    f.rt.runFrames(31, kFrame);  // each swing takes 5 frames, the next starts in the frame after
    EXPECT_EQ(swings, 7);
    EXPECT_EQ(selfKilledUpdates, 1);  // not re-entered from its own completing jump
    EXPECT_EQ(replaced, 30);
    f.tweens.killAll();
    EXPECT_EQ(f.tweens.liveCount(), 0u);
}

TEST(Tween, ValueTypesInterpolateAsTheirKindNeeds) {
    Fixture f;
    int count = -1;
    Vec3 v{0, 0, 0};
    Color c{0, 0, 0, 0};
    f.tweens.value(0, 10, 1, [&](int x) { count = x; }).setEase(Ease::Linear);
    f.rt.runFrames(13, kFrame);
    EXPECT_EQ(count, 3);  // 2.6 rounds to the nearest
    f.tweens.value(Vec3(0, 0, 0), Vec3(2, 4, 6), 1, [&](const Vec3& x) { v = x; })
        .setEase(Ease::Linear);
    f.tweens.value(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1, [&](const Color& x) { c = x; })
        .setEase(Ease::InQuad);
    SceneObject* o = f.rt.createObject("o");
    tweenLocalRotation(o->transform(), Vec3(0, 0, 300), 1).setEase(Ease::Linear);
    f.rt.runFrames(12, kFrame);  // 0.24 of the way for these
    EXPECT_NEAR(v.z, 1.44f, 1e-4f);
    EXPECT_NEAR(c.w, 0.0576f, 1e-4f);  // InQuad of 0.24
    // 300 degrees is -60 the short way: 0.24 of it is -14.4, read back as 345.6.
    EXPECT_NEAR(o->transform().localEulerAngles().z, 345.6f, 1e-2f);
}

TEST(Tween, TransformShortcutsDriveTheirPropertyToTheEnd) {
    Fixture f;
    SceneObject* parent = f.rt.createObject("parent");
    parent->transform().setLocalPosition(Vec3(10, 0, 0));
    SceneObject* o = f.rt.createObject("o", &parent->transform());
    Transform& t = o->transform();
    tweenPosition(t, Vec3(0, 2, 0), 0.2f);
    tweenLocalScale(t, 0.0f, 0.2f);
    tweenRotation(t, Vec3(0, 90, 0), 0.2f);
    f.rt.runFrames(10, kFrame);
    EXPECT_NEAR(glm::length(t.position() - Vec3(0, 2, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(t.localPosition() - Vec3(-10, 2, 0)), 0, 1e-5f);
    EXPECT_EQ(t.localScale(), Vec3(0, 0, 0));
    EXPECT_NEAR(angleBetween(t.rotation(), quatFromEuler(Vec3(0, 90, 0))), 0, 1e-2f);
    tweenLocalRotation(t, identityQuat(), 0.2f);
    tweenLocalPosition(t, Vec3(1, 1, 1), 0.2f);
    EXPECT_EQ(killTweens(t, true), 2);
    EXPECT_EQ(t.localPosition(), Vec3(1, 1, 1));
    EXPECT_NEAR(angleBetween(t.localRotation(), identityQuat()), 0, 1e-2f);
}

TEST(Tween, ShakeStaysWithinItsStrengthFadesAndEndsWhereItBegan) {
    Random::seed(7);
    Fixture f;
    SceneObject* o = f.rt.createObject("o");
    Transform& t = o->transform();
    const Vec3 origin(1, 2, 3);
    t.setLocalPosition(origin);
    auto offset = [&] { return t.localPosition() - origin; };

    // Fading: ten shakes over a second, the first at full strength, later ones smaller.
    shakePosition(t, 1.0f, 1.0f, 10, 90, false, true);
    float early = 0, late = 0;
    for (int i = 1; i <= 50; ++i) {
        f.rt.frame(kFrame);
        const float d = glm::length(offset());
        EXPECT_LE(d, 1 + 1e-5f);
        float& part = i <= 20 ? early : late;
        part = std::max(part, d);
    }
    EXPECT_NEAR(early, 1, 1e-3f);
    EXPECT_LT(late, 0.7f);  // from the fourth shake on: at most 1 - 3/9 of the strength
    EXPECT_EQ(t.localPosition(), origin);

    // Unfaded with a strength per axis: every axis keeps to its own bound.
    const Vec3 strength(0.5f, 1.0f, 2.0f);
    shakePosition(t, 0.5f, strength, 10, 180, false, false);
    for (int i = 0; i < 25; ++i) {
        f.rt.frame(kFrame);
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(offset()[k]), strength[k] + 1e-5f);
    }
    EXPECT_EQ(t.localPosition(), origin);

    // Snapping: the shake points are whole units away from the start.
    shakePosition(t, 0.5f, 3.0f, 10, 90, true, false);
    for (int i = 1; i <= 25; ++i) {
        f.rt.frame(kFrame);
        if (i % 5 == 0) {
            const Vec3 d = offset();
            EXPECT_NEAR(glm::length(d - glm::round(d)), 0, 1e-3f) << "frame " << i;
        }
    }
}

TEST(Tween, FadesKeepOpacityInRangeAndOtherColourChannels) {
    Fixture f;
    Faded* g = f.rt.createObject("group")->addComponent<Faded>();
    g->alpha = 0.5f;
    tweenOpacity(
        *g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.0f, 1.0f)
        .setEase(Ease::OutBack);
    tweenColorAlpha(
        *g, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, 0.0f, 1.0f)
        .setEase(Ease::Linear);
    f.rt.runFrames(40, kFrame);  // OutBack is above 1 here
    EXPECT_EQ(g->alpha, 1.0f);
    g->color[0] = 0.9f;  // changed by someone else during the fade
    f.rt.runFrames(5, kFrame);
    EXPECT_NEAR(g->color[3], 0.1f, 1e-5f);
    EXPECT_EQ(g->color[0], 0.9f);
    EXPECT_EQ(f.tweens.killTarget(g), 2);
}

TEST(Tween, CurveEasePlaysOverTheCurvesKeys) {
    Probe p;
    Fixture f;
    const Curve curve{{{0, 0, 0, 0}, {2, 1, 0, 0}}};
    f.linear(p, 1.0f).setEase(curve);
    f.rt.runFrames(25, kFrame);
    EXPECT_NEAR(p.value, 0.5f, 1e-5f);  // progress 0.5 is curve time 1
    f.rt.runFrames(25, kFrame);
    EXPECT_EQ(p.value, 1);
}

TEST(Tween, SceneTeardownLeavesOnlyTweensThatOutliveIt) {
    Probe persistent, loose;
    int sceneCallbacks = 0;
    Runtime rt;
    TweenSystem& tweens = rt.system<TweenSystem>();
    SceneObject* keeper = rt.createObject("keeper");
    keeper->surviveSceneLoads();
    auto level = [&](Scene& s) {
        for (int i = 0; i < 5; ++i) {
            SceneObject* o = s.createObject("prop");
            Faded* g = o->addComponent<Faded>();
            tweenLocalPosition(o->transform(), Vec3(0, 1, 0), 1)
                .setLoops(-1, LoopType::Yoyo)
                .onUpdate([&] { ++sceneCallbacks; });
            tweenOpacity(
                *g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0, 1);
            tweens.delayedCall(
                5, [&] { ++sceneCallbacks; }, g);
        }
    };
    rt.setBuildList({{"level", "", level}, {"menu", "", [](Scene&) {}}});
    rt.loadSceneNow(0);
    tweens.value(0.0f, 1.0f, 5, persistent.setter(), keeper);
    tweens.value(0.0f, 1.0f, 5, loose.setter());
    EXPECT_EQ(tweens.liveCount(), 17u);
    rt.runFrames(3, kFrame);
    rt.loadScene(1);
    rt.frame(kFrame);  // the level is torn down at the end of this frame
    EXPECT_EQ(tweens.liveCount(), 2u);
    const int callbacksBefore = sceneCallbacks;
    rt.runFrames(300, kFrame);
    EXPECT_EQ(sceneCallbacks, callbacksBefore);
    EXPECT_EQ(persistent.value, 1);
    EXPECT_EQ(loose.value, 1);
}

TEST(Tween, HandleIsSafeAfterTheRuntimeIsGone) {
    TweenHandle h;
    {
        Runtime rt;
        h = rt.system<TweenSystem>().delayedCall(1, [] {});
        EXPECT_TRUE(h.active());
    }
    EXPECT_FALSE(h.active());
    h.kill(true);
    h.setDelay(1).onComplete([] {});
}
