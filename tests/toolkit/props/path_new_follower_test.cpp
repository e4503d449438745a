/*
 * Checks a follower that advances along a path by speed times frame time, and its life in a pool.
 * Loose followers show travel and end-of-path behavior; riders made from a template show what
 * happens when they are handed out and taken back. The path has a listener only while the rider is
 * out, so a path change then moves the follower's distance, and later does not.
 */
#include "toolkit/props/path_new_follower.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/runtime.h"
#include "toolkit/pool/dict_pool.h"

using namespace engine;
using namespace Tamsel;

namespace {

// At speed 5 a frame covers 0.25 units, so the 10-unit track takes 40 frames.
constexpr float kFrame = 0.05f;

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A pool, a straight 10-unit track along +x and a template of a rider whose own "Track" child
// is the path it listens to while handed out.
struct FollowerScene {
    FollowerScene() {
        pool = rt.createObject("Pool")->addComponent<DictPool>();
        track = rt.createObject("Track")->addComponent<BezierPathComponent>();
        track->setPoints({{0, 0, 0}, {10, 0, 0}}, false);
        // The scene has a "Track" of its own as well, but the "/Track" in the template must lead
        // to the rider's child, as the listening test checks.
        rider = rt.system<Assets>().templateFromText(R"({
          "name": "Rider",
          "components": [{"type": "PathNewFollower", "fields": {"pathComponent": "/Track", "speed": 2}}],
          "children": [{"name": "Track", "components": [
            {"type": "BezierPathComponent", "fields": {"points": [[0, 0, 0], [0, 0, 6]]}}]}]
        })",
                                                     "rider");
    }
    PathNewFollower* loose() {
        auto* f = rt.createObject("Cart")->addComponent<PathNewFollower>();
        f->pathComponent = track;
        f->run = true;
        return f;
    }

    Runtime rt;
    DictPool* pool = nullptr;
    BezierPathComponent* track = nullptr;
    std::shared_ptr<const ObjectTemplate> rider;
};

}  // namespace

TEST(PathNewFollower, TravelsAtItsSpeedUnderTheEndRule) {
    struct Case {
        EndOfPathInstruction rule;
        float seconds;
        float x;
    };
    // Speed 5 on a 10-unit track.
    const Case cases[] = {{EndOfPathInstruction::Loop, 1, 5},
                          {EndOfPathInstruction::Loop, 3, 5},
                          {EndOfPathInstruction::Reverse, 3, 5},
                          {EndOfPathInstruction::Reverse, 2.5f, 7.5f},
                          {EndOfPathInstruction::Stop, 1.5f, 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rule " << static_cast<int>(c.rule) << " after " << c.seconds);
        FollowerScene s;
        PathNewFollower* f = s.loose();
        f->endOfPathInstruction = c.rule;
        s.rt.runSeconds(c.seconds, kFrame);
        // The distance itself is not folded: it reads 15 while the object stands at 5.
        EXPECT_NEAR(f->distanceTravelled, 5 * c.seconds, 1e-3f);
        expectNear(f->transform().position(), {c.x, 0, 0});
        // The heading stays +x even on the way back under Reverse.
        expectNear(f->transform().forward(), {1, 0, 0});
    }

    FollowerScene s;
    PathNewFollower* idle = s.loose();
    idle->run = false;
    s.rt.runSeconds(1, kFrame);
    EXPECT_EQ(idle->distanceTravelled, 0);
}

TEST(PathNewFollower, AtTheEndOfAStopPathTheCallbackRunsEveryFrameUntilRunIsCleared) {
    FollowerScene s;
    PathNewFollower* f = s.loose();
    f->endOfPathInstruction = EndOfPathInstruction::Stop;
    int calls = 0;
    f->callback = [&] { ++calls; };
    s.rt.runFrames(39, kFrame);  // 9.75 units: not there yet
    EXPECT_EQ(calls, 0);
    // Frame 40 reaches 10 units, so frames 40 to 44 give five calls.
    s.rt.runFrames(5, kFrame);
    EXPECT_EQ(calls, 5);
    expectNear(f->transform().position(), {10, 0, 0});
    // With a callback set, the follower is left active at the end; what follows is up to the
    // callback.
    EXPECT_TRUE(f->object().activeSelf());
    f->run = false;
    s.rt.runFrames(5, kFrame);
    EXPECT_EQ(calls, 5);
}

TEST(PathNewFollower, WithoutACallbackItGoesBackToThePoolAndIsResetForTheNextRide) {
    FollowerScene s;
    SceneObject* o = s.pool->Create(*s.rider);
    auto* f = o->getComponent<PathNewFollower>();
    // The rider is put on the straight track in place of its own path.
    f->pathComponent = s.track;
    f->endOfPathInstruction = EndOfPathInstruction::Stop;
    f->run = true;
    // The template sets speed 2, so 6 s would cover 12 units, past the end at 10.
    s.rt.runSeconds(6, kFrame);

    EXPECT_FALSE(o->activeSelf());
    // The pool files the returned object under the template's name.
    EXPECT_EQ(s.pool->recycle["Rider"].size(), 1u);
    EXPECT_EQ(f->distanceTravelled, 0);
    EXPECT_FALSE(f->run);
    EXPECT_FALSE(f->pathComponent);
    expectNear(o->transform().position(), Vec3(0));
    EXPECT_LT(angleBetween(o->transform().rotation(), identityQuat()), 0.1f);
    // The same object comes out again, so anything left from the first ride would carry over into
    // the next.
    EXPECT_EQ(s.pool->Create(*s.rider), o);
}

TEST(PathNewFollower, ListensToItsPathOnlyWhileHandedOut) {
    FollowerScene s;
    SceneObject* o = s.pool->Create(*s.rider);
    auto* f = o->getComponent<PathNewFollower>();
    BezierPathComponent* own =
        o->transform().findChild("Track")->object().getComponent<BezierPathComponent>();
    ASSERT_EQ(f->pathComponent.get(), own);
    EXPECT_EQ(own->updated.listenerCount(), 1u);

    // A changed path: the follower picks up where the new path passes nearest to it.
    o->transform().setPosition({0, 0, 0});
    // The path is a child of the rider and was moved along with it, so it is placed after its
    // parent.
    own->transform().setPosition({0, 0, 0});
    own->setPoints({{-4, 0, 0}, {4, 0, 0}}, false);
    // The path now runs from x = -4 to 4 and passes the rider at the origin 4 units from its
    // start. No frame has run, so the update happens within setPoints.
    EXPECT_NEAR(f->distanceTravelled, 4, 1e-3f);

    s.pool->Destroy(o);
    EXPECT_EQ(own->updated.listenerCount(), 0u);
    // A marker value: a follower still listening would replace it with 8, where the next path
    // passes the origin.
    f->distanceTravelled = 1;
    own->setPoints({{-8, 0, 0}, {8, 0, 0}}, false);
    EXPECT_EQ(f->distanceTravelled, 1);
}
