/*
 * Steps particle systems frame by frame and checks when they emit, move, collide, die and stop.
 * Most tests take a system from burst(), change its fields, start it with play() and then run a
 * known number of frames, so the expected values follow from time and speed. Ears components write
 * stops and hits to the fixture's log, which shows whether a callback came, how often and in what
 * order.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// Hears the system stop and the particles hit, as "stopped" and "hit <other>".
class Ears : public Component, public ParticleStopListener, public ParticleCollisionListener {
  public:
    // Keeps a reference, so the vector has to outlive the component.
    explicit Ears(std::vector<std::string>& log) : log_(log) {}
    void onParticleSystemStopped(ParticleSystem&) override { log_.push_back("stopped"); }
    void onParticleCollision(SceneObject& other) override {
        log_.push_back(object().name() + " hit " + other.name());
        // Both sides of a hit are told, and the events belong to the particle system. If the other
        // object has the system, it is asked about this object; if this one has it, about the
        // other.
        if (auto* ps = other.getComponent<ParticleSystem>())
            ps->getCollisionEvents(object(), events);
        if (auto* ps = getComponent<ParticleSystem>()) ps->getCollisionEvents(other, events);
    }
    std::vector<ParticleCollisionEvent> events;

  private:
    std::vector<std::string>& log_;
};

class ParticleTest : public ::testing::Test {
  protected:
    // A fixed seed makes random choices repeat from run to run.
    ParticleTest() { Random::seed(7); }

    // A system that fires `count` particles straight along +x once, each living `lifetime`.
    ParticleSystem* burst(int count, float lifetime, float speed = 10, const Vec3& at = Vec3(0)) {
        SceneObject* o = rt.createObject("Spray");
        o->transform().setPosition(at);
        // Particles leave along the object's forward axis, so turning it to kRight aims them along
        // +x.
        o->transform().setForward(kRight);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->main.loop = false;
        // The cycle lasts 0.1 s, five frames of kFrame, with its one burst at time 0. Tests that
        // need a longer or repeating cycle override this before play().
        ps->main.duration = 0.1f;
        ps->main.playOnAwake = false;
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        ps->main.startLifetime.setConstant(lifetime);
        ps->main.startSpeed.setConstant(speed);
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0, count}};
        ps->shape.kind = ParticleShapeKind::Point;
        return ps;
    }
    // The box is 1 thick, so its near face lies at x - 0.5: a wall at 5 is hit at 4.5.
    BoxCollider* wall(const std::string& name, float x, int layer) {
        SceneObject* o = rt.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition({x, 0, 0});
        return o->addComponent<BoxCollider>(Vec3(1, 4, 4));
    }

    // Declared before rt and so destroyed after it, because Ears inside the runtime refer to this
    // vector.
    std::vector<std::string> log;
    Runtime rt;
};

TEST_F(ParticleTest, BurstFliesAtStartSpeedDiesAtItsLifetimeAndThenStops) {
    auto* ps = burst(5, 0.5f);
    ps->object().addComponent<Ears>(log);
    ps->main.stopAction = ParticleStopAction::Callback;
    ps->play();
    rt.frame(kFrame);
    ASSERT_EQ(ps->particleCount(), 5);
    rt.runFrames(10, kFrame);
    // Eleven frames have run but only ten of them moved the particle: it is still at its start
    // after the frame that emits it. 10 units a second for 0.2 s gives 2.
    EXPECT_NEAR(ps->particles()[0].position.x, 10 * 10 * kFrame, 1e-3f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());  // the non-looping cycle is over

    rt.runFrames(20, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
    rt.runFrames(10, kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"stopped"});  // once, not every frame after
}

TEST_F(ParticleTest, StopActionsDisableDestroyOrNotify) {
    struct Case {
        ParticleStopAction action;
        bool active, destroyed, notified;
    };
    for (Case c : {Case{ParticleStopAction::None, true, false, false},
                   Case{ParticleStopAction::Disable, false, false, false},
                   Case{ParticleStopAction::Destroy, false, true, false},
                   Case{ParticleStopAction::Callback, true, false, true}}) {
        log.clear();
        auto* ps = burst(1, 0.1f);
        ps->main.stopAction = c.action;
        ps->object().addComponent<Ears>(log);
        // Destroy deletes the object during the frames below, and ps with it. The handle turns
        // null then, so it can still be asked.
        Handle<SceneObject> object(&ps->object());
        ps->play();
        rt.runFrames(20, kFrame);
        SCOPED_TRACE(static_cast<int>(c.action));
        EXPECT_EQ(!object, c.destroyed);
        if (object) {
            EXPECT_EQ(object->activeSelf(), c.active);
        }
        EXPECT_EQ(!log.empty(), c.notified);
        // Removes the survivors, so each case starts without the system of the one before.
        if (object) rt.destroyImmediate(object.get());
    }
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutUnlessCleared) {
    auto* ps = burst(3, 1.0f);
    // Looping keeps the system emitting until stop() is called, so the callback counted below
    // comes from stop() and not from the end of a cycle.
    ps->main.loop = true;
    ps->main.stopAction = ParticleStopAction::Callback;
    ps->object().addComponent<Ears>(log);
    ps->play();
    rt.runFrames(5, kFrame);
    ps->stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    rt.runFrames(20, kFrame);
    EXPECT_TRUE(log.empty());  // still dying out
    rt.runFrames(40, kFrame);
    EXPECT_EQ(log.size(), 1u);

    ps->play();
    rt.frame(kFrame);
    ps->stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    // The particles go at once, while the callback is looked for after one more frame.
    rt.frame(kFrame);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, RateAndLoopingBurstsFollowTheCycle) {
    auto* ps = burst(4, 10.0f, 0);
    ps->main.loop = true;
    ps->main.duration = 1;
    // This is 2.5 particles per quarter-second frame, so the half must carry over: dropping it
    // would give 16 in eight frames instead of 20.
    ps->emission.rateOverTime = 10;
    ps->play();
    // Two whole cycles in quarter-second frames (exact in binary): 2 x 10 from the rate and
    // the burst once per cycle.
    rt.runFrames(8, 0.25f);
    EXPECT_EQ(ps->particleCount(), 2 * 10 + 2 * 4);

    // 28 particles live on, as their lifetime is 10 s, so only two of the next 28 fit.
    ps->main.maxParticles = 30;
    rt.runFrames(8, 0.25f);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, GravityBendsThePathLikeAThrownStone) {
    auto* ps = burst(1, 5.0f, 0);
    ps->main.gravityModifier = 2;
    ps->emit(1);
    // Fifty Euler steps give a fall of about 10.0 or 9.6, depending on whether speed or position
    // is stepped first. The exact value is 9.81 and the tolerance 0.39.
    rt.runFrames(50, kFrame);  // one second
    // Stepped integration lands within a step of 0.5 g t^2.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 2 * 9.81f, 2 * 9.81f * kFrame);
}

TEST_F(ParticleTest, ParticlesHitCollidersOfTheirMaskAndReportWhere) {
    auto* ps = burst(1, 2.0f, 10);
    ps->collision.enabled = true;
    ps->collision.collidesWith = layerBit(8);
    ps->collision.lifetimeLoss = 1;
    ps->object().addComponent<Ears>(log);
    wall("Glass", 2, 9)->object().addComponent<Ears>(log);  // another layer: passed through
    wall("Target", 5, 8)->object().addComponent<Ears>(log);
    ps->play();
    // 60 frames are 1.2 s. The particle needs about 0.45 s to reach the target and would live for
    // 2 s, so an empty system at the end means the hit killed it.
    rt.runFrames(60, kFrame);

    EXPECT_EQ(log, (std::vector<std::string>{"Spray hit Target", "Target hit Spray"}));
    auto* ears = ps->getComponent<Ears>();
    ASSERT_EQ(ears->events.size(), 1u);
    EXPECT_NEAR(ears->events[0].intersection.x, 4.5f, 1e-3f);  // the wall's near face
    EXPECT_NEAR(ears->events[0].normal.x, -1, 1e-3f);
    EXPECT_EQ(ears->events[0].collider.get(), rt.find("Target")->getComponent<BoxCollider>());
    EXPECT_EQ(ps->particleCount(), 0);  // the whole lifetime was lost on the hit
}

TEST_F(ParticleTest, BounceSendsAParticleBack) {
    auto* ps = burst(1, 2.0f, 10);
    ps->collision.enabled = true;
    ps->collision.bounce = 0.5f;
    wall("Wall", 3, 0);
    ps->play();
    rt.runFrames(25, kFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    // Half of the incoming 10, turned round by the wall whose near face is at 2.5.
    EXPECT_NEAR(ps->particles()[0].velocity.x, -5, 1e-3f);
    EXPECT_LT(ps->particles()[0].position.x, 2.5f);
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        auto* ps = burst(1, 5.0f, 0);
        ps->main.simulationSpace = space;
        ps->play();
        rt.frame(kFrame);
        ps->transform().setPosition({0, 3, 0});
        rt.frame(kFrame);
        // The local particle reads 3 and not 0, so particles() gives world positions in either
        // space.
        EXPECT_NEAR(ps->particles()[0].position.y, space == ParticleSimulationSpace::Local ? 3 : 0,
                    1e-4f);
        rt.destroyImmediate(&ps->object());
    }
}

TEST_F(ParticleTest, DeactivationClearsSilentlyAndReactivationPlaysOnAwake) {
    auto* ps = burst(2, 5.0f);
    ps->main.playOnAwake = true;
    ps->main.stopAction = ParticleStopAction::Callback;
    ps->object().addComponent<Ears>(log);
    ps->play();
    rt.frame(kFrame);
    ps->object().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(rt.system<ParticleWorld>().systems().empty());
    // Playing starts over from time 0, so the burst of two comes again in the next frame. The log
    // must stay empty although the stop action is Callback.
    ps->object().setActive(true);
    EXPECT_TRUE(ps->isPlaying());
    rt.frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ParticleTest, LevelFilesSetTheModules) {
    Log::setConsoleEnabled(false);
    ScopedLogCapture cap;
    auto tmpl = rt.system<Assets>().templateFromText(R"({
        "name": "Sparks",
        "components": [{"type": "ParticleSystem", "fields": {
            "main": {"loop": false, "startSpeed": {"min": 2, "max": 3},
                     "stopAction": "Callback", "simulationSpace": "World"},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0.49, "count": 12}]},
            "shape": {"kind": "Sphere", "radius": 0.2},
            "collision": {"enabled": true, "collidesWith": 256, "lifetimeLoss": 1}}}]})",
                                                     "sparks");
    Log::setConsoleEnabled(true);
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(cap->contains("sparks"));
    auto* ps = tmpl->instantiate(rt)->getComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_EQ(ps->main.startSpeed.max, 3);
    EXPECT_EQ(ps->main.stopAction, ParticleStopAction::Callback);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 12);
    EXPECT_EQ(ps->shape.kind, ParticleShapeKind::Sphere);
    // 256 in the text is 1 << 8, the bit of layer 8.
    EXPECT_EQ(ps->collision.collidesWith, layerBit(8));
    // playOnAwake is left at its default: the burst comes just before half a second in.
    rt.runFrames(24, kFrame);  // 0.48 s
    EXPECT_EQ(ps->particleCount(), 0);
    // The 25th frame brings the time to 0.50 s, past the burst at 0.49.
    rt.frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 12);
}

}  // namespace
