/*
 * Runs small physics scenes and checks which enter, stay and exit notifications reach which
 * objects, for solid contacts and for triggers. Listener components write lines of the form
 * receiver.Hook(other) into a journal; a test steps the world and then counts or searches those
 * lines. Between steps the tests change colliders, layers, ignored pairs, listeners or the whole
 * scene, and often clear the journal around the change so that later counts belong to it. Some
 * tests use their own components that destroy, disable or throw from inside a hook, to show that
 * the world copes with changes made while it is notifying.
 */
#include <stdexcept>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, DynamicBodyFallingThroughATriggerEntersStaysAndExits) {
    auto* trigger = triggerBox("zone", {0, 5, 0}, {4, 1, 4});
    trigger->object().addComponent<Listener>(journal);
    auto* ball = dynamicSphere("ball", {0, 8, 0}, 0.25f);
    ball->object().addComponent<Listener>(journal);

    steps(100);
    EXPECT_EQ(journal.count("zone.TriggerEnter(ball)"), 1);
    EXPECT_EQ(journal.count("ball.TriggerEnter(zone)"), 1);
    EXPECT_EQ(journal.count("zone.TriggerExit(ball)"), 1);
    EXPECT_EQ(journal.count("ball.TriggerExit(zone)"), 1);
    // The number of stays depends on how many steps the ball spends inside, so only a lower bound
    // is checked.
    EXPECT_GT(journal.count("zone.TriggerStay(ball)"), 1);
    EXPECT_FALSE(journal.has("zone.CollisionEnter(ball)"));
    EXPECT_LT(ball->position().y, 3);  // a trigger does not stop it

    // Order for one party: enter, stays, exit.
    std::vector<std::string> zone;
    for (auto& l : journal.lines) {
        // A search that may match only at position 0 is a prefix test, so lines in which the ball
        // is the receiver and the zone the argument are left out.
        if (l.rfind("zone.", 0) == 0) zone.push_back(l);
    }
    EXPECT_EQ(zone.front(), "zone.TriggerEnter(ball)");
    EXPECT_EQ(zone.back(), "zone.TriggerExit(ball)");
}

TEST_F(PhysicsTest, KinematicCapsuleEnteringAStaticTriggerNotifiesBoth) {
    auto* trigger = triggerBox("finish", {3, 1, 0}, {1, 2, 1});
    trigger->object().addComponent<Listener>(journal);
    SceneObject* character = make("character", {0, 1, 0});
    character->addComponent<CapsuleCollider>(0.3f, 1.8f);
    // The body is what makes this pair notify: a collider without one counts as static, and two
    // static parties stay silent even if one is a trigger.
    character->addComponent<RigidBody>()->setKinematic(true);
    character->addComponent<Listener>(journal);

    steps(5);
    EXPECT_TRUE(journal.lines.empty());
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.1 carry the character from x = 0 to the trigger's centre at x = 3.
        // Stepping after each move lets the world see the approach and not one jump.
        character->transform().translate({0.1f, 0, 0}, true);
        steps(1);
    }
    EXPECT_EQ(journal.count("finish.TriggerEnter(character)"), 1);
    EXPECT_EQ(journal.count("character.TriggerEnter(finish)"), 1);
}

TEST_F(PhysicsTest, StaticGeometryInsideAStaticTriggerDoesNotNotify) {
    auto* trigger = triggerBox("zone", {0, 0, 0}, {4, 4, 4});
    trigger->object().addComponent<Listener>(journal);
    floor();
    SceneObject* kinematic = make("platform", {0, 1, 0});
    kinematic->addComponent<BoxCollider>();
    kinematic->addComponent<RigidBody>()->setKinematic(true);
    steps(5);
    // The floor is static: no body, no notification. The kinematic platform has one.
    EXPECT_FALSE(journal.has("zone.TriggerEnter(Floor)"));
    EXPECT_TRUE(journal.has("zone.TriggerEnter(platform)"));
}

TEST_F(PhysicsTest, CollisionEnterCarriesContactsAndExitFollowsSeparation) {
    floor();
    auto* box = dynamicBox("box", {0, 2, 0});
    auto* listener = box->object().addComponent<Listener>(journal);
    floor()->object().setName("Floor2");  // a second floor to be sure only touching ones report
    // Moved away before the first step, so the box can land on the first floor only and any line
    // about this one would be wrong.
    rt.find("Floor2")->transform().setPosition({0, -50, 0});

    steps(100);
    EXPECT_EQ(journal.count("box.CollisionEnter(Floor)"), 1);
    EXPECT_GT(journal.count("box.CollisionStay(Floor)"), 10);
    EXPECT_FALSE(journal.has("box.CollisionEnter(Floor2)"));
    const Collision& c = listener->lastEnter;
    EXPECT_EQ(c.rigidbody, nullptr);  // the floor is static
    ASSERT_FALSE(listener->lastContacts.empty());
    for (const ContactPoint& p : listener->lastContacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor towards the box
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_EQ(p.otherCollider->object().name(), "Floor");
    }
    // The velocity is the other party's minus the box's own: zero minus a downward speed gives a
    // positive y.
    EXPECT_GT(c.relativeVelocity.y, 2);  // the floor rushes up at the falling box
    EXPECT_GT(c.impulse.y, 0);

    // Lifting the box straight off the floor ends the touch without a bounce, and a single step
    // has to be enough to report the exit.
    box->transform().setPosition({0, 10, 0});
    steps(1);
    EXPECT_EQ(journal.count("box.CollisionExit(Floor)"), 1);
}

TEST_F(PhysicsTest, BodyObjectHearsOfContactsOfItsChildColliders) {
    floor();
    SceneObject* root = make("root", {0, 2, 0});
    root->addComponent<RigidBody>();
    root->addComponent<Listener>(journal);
    // The collider sits on the child and the body on its parent, so one touch has to reach both
    // objects, once each.
    SceneObject* child = rt.createObject("child", &root->transform());
    child->addComponent<BoxCollider>();
    child->addComponent<Listener>(journal);
    steps(100);
    EXPECT_EQ(journal.count("root.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(journal.count("child.CollisionEnter(Floor)"), 1);
}

// Disabling or destroying a collider while it touches tells the other party at once.
struct LeaveCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; what they need
    // comes in as arguments.
    void (*leave)(Runtime&, SceneObject&);
};

TEST_F(PhysicsTest, LeavingWhileTouchingSendsExitToTheOtherParty) {
    const LeaveCase cases[] = {
        {"disable collider",
         [](Runtime&, SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); }},
        {"deactivate object", [](Runtime&, SceneObject& o) { o.setActive(false); }},
        {"destroy object", [](Runtime& r, SceneObject& o) { r.destroy(&o); }},
        {"destroy now", [](Runtime& r, SceneObject& o) { r.destroyImmediate(&o); }},
    };
    // One floor and one journal serve every case, so the journal is cleared per case while the
    // floor's listener stays.
    floor()->object().addComponent<Listener>(journal);
    int i = 0;
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The digit keeps names apart between cases, since objects of earlier cases may still
        // exist. Adding to '0' works for indices 0 to 9.
        const std::string zoneName = std::string("zone") + char('0' + i);
        const std::string boxName = std::string("box") + char('0' + i);
        // Cases sit 5 apart along x, at 0, 5, 10 and 15, so leftovers of one case do not overlap
        // the next.
        auto* zone = triggerBox(zoneName, {5.0f * i, 1, 0}, {2, 2, 2});
        zone->object().addComponent<Listener>(journal);
        // Half the box's height above the floor, so it touches the floor and overlaps the zone
        // from the start and five steps are plenty.
        auto* box = dynamicBox(boxName, {5.0f * i, 0.5f, 0});
        steps(5);
        // Without both enters an exit would prove nothing, so the test stops here if either is
        // absent.
        ASSERT_TRUE(journal.has(zoneName + ".TriggerEnter(" + boxName + ")"));
        ASSERT_TRUE(journal.has("Floor.CollisionEnter(" + boxName + ")"));
        c.leave(rt, box->object());
        steps(2);
        // Exactly one exit over the two steps: the one sent for leaving must not be followed by
        // another when the world next compares its pairs.
        EXPECT_EQ(journal.count(zoneName + ".TriggerExit(" + boxName + ")"), 1);
        EXPECT_EQ(journal.count("Floor.CollisionExit(" + boxName + ")"), 1);
        ++i;
    }
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    floor();
    auto* ghost = dynamicBox("ghost", {0, 2, 0});
    ghost->object().setLayer(8);
    ghost->object().addComponent<Listener>(journal);
    // The control case: its layer is not ignored, so it has to come to rest on the same floor the
    // ghost falls through.
    auto* solid = dynamicBox("solid", {3, 2, 0});
    solid->object().setLayer(9);
    world().ignoreLayerCollision(8, 0);
    // Set as (8, 0) and read as (0, 8), because the matrix is symmetric.
    EXPECT_TRUE(world().getIgnoreLayerCollision(0, 8));
    steps(50);
    EXPECT_LT(ghost->position().y, -1);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);
    // The ghost carries the only listener, so an empty journal means that it passed the floor
    // without a single contact.
    EXPECT_TRUE(journal.lines.empty());

    // Changing a layer at run time takes effect at the next step.
    solid->object().setLayer(8);
    steps(50);
    EXPECT_LT(solid->position().y, -1);
}

TEST_F(PhysicsTest, LayerMatrixFiltersTriggers) {
    auto* zone = triggerBox("zone", {0, 0, 0}, {4, 4, 4});
    zone->object().setLayer(10);
    zone->object().addComponent<Listener>(journal);
    world().ignoreLayerCollision(10, 11);
    auto* ignored = dynamicSphere("ignored", {0, 0, 0});
    // Without gravity both spheres stay inside the zone, and their layers are the only difference
    // that matters.
    ignored->setUseGravity(false);
    ignored->object().setLayer(11);
    auto* seen = dynamicSphere("seen", {1, 0, 0});
    seen->setUseGravity(false);
    steps(3);
    EXPECT_TRUE(journal.has("zone.TriggerEnter(seen)"));
    EXPECT_FALSE(journal.has("zone.TriggerEnter(ignored)"));
}

// Listeners that destroy things while notifications are being sent.
class Destroyer : public Component {
  public:
    explicit Destroyer(Journal& j) : j_(j) {}
    void onTriggerEnter(Collider& other) override {
        // The name is written down first, because after an immediate destroy the other object can
        // no longer be asked for it.
        j_.lines.push_back("destroy " + other.object().name());
        if (immediate) {
            runtime().destroyImmediate(&other.object());
        } else {
            runtime().destroy(&other.object());
        }
        // This has to stay the last statement: the component goes with its object, so no member
        // may be touched afterwards.
        if (selfToo) runtime().destroyImmediate(&object());
    }
    bool immediate = false;
    bool selfToo = false;

  private:
    // Held by reference, so the journal has to outlive the component.
    Journal& j_;
};

TEST_F(PhysicsTest, ListenersMayDestroyObjectsDuringNotifications) {
    // Covers all four combinations of deferred or immediate destruction, with and without the
    // listener destroying itself.
    for (bool immediate : {false, true}) {
        for (bool selfToo : {false, true}) {
            SCOPED_TRACE(std::to_string(immediate) + std::to_string(selfToo));
            journal.clear();
            auto* zone = triggerBox("zone", {0, 0, 0}, {6, 6, 6});
            auto* d = zone->object().addComponent<Destroyer>(journal);
            d->immediate = immediate;
            d->selfToo = selfToo;
            std::vector<RigidBody*> balls;
            // The balls sit at x = -1.5, -0.5, 0.5 and 1.5 with radius 0.2, so all overlap the
            // zone at once but none touches another.
            for (int i = 0; i < 4; ++i) {
                auto* b =
                    dynamicSphere(std::string("ball") + char('0' + i), {i - 1.5f, 0, 0}, 0.2f);
                b->setUseGravity(false);
                b->object().addComponent<Listener>(journal);
            }
            steps(3);
            const int destroyed = static_cast<int>(
                std::count_if(journal.lines.begin(), journal.lines.end(),
                              [](const std::string& l) { return l.rfind("destroy", 0) == 0; }));
            // When the zone destroys itself in its first enter, the other three balls must not
            // reach it any more; otherwise each of the four is heard and destroyed once.
            EXPECT_EQ(destroyed, selfToo ? 1 : 4);
            // Clears the scene so that the next combination can use the same names and places
            // again.
            for (auto* o : rt.activeScene().rootObjects()) rt.destroyImmediate(o);
            steps(1);
        }
    }
}

TEST_F(PhysicsTest, TriggerOnABodyMovesWithItAndDoesNotPush) {
    floor();
    SceneObject* body = make("body", {0, 3, 0});
    body->addComponent<BoxCollider>();
    auto* rb = body->addComponent<RigidBody>();
    // The sensor has no body of its own, so its trigger belongs to the body of its parent and
    // falls with it.
    SceneObject* sensor = rt.createObject("sensor", &body->transform());
    auto* sensorBox = sensor->addComponent<SphereCollider>(1.5f);
    sensorBox->setTrigger(true);
    sensor->addComponent<Listener>(journal);
    auto* other = dynamicBox("other", {1.5f, 0.5f, 0});
    // Kinematic, so it stays put while the sensor comes down to it. The centres start about 2.9
    // apart and end 1.5 apart, which is the sensor's radius.
    other->setKinematic(true);
    steps(100);
    EXPECT_EQ(sensorBox->attachedRigidBody(), rb);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);  // fell; its own trigger did not hold it up
    EXPECT_TRUE(journal.has("sensor.TriggerEnter(other)"));
    EXPECT_FALSE(journal.has("sensor.TriggerEnter(body)"));  // not with its own body
    EXPECT_NEAR(sensorBox->bounds().center.y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The pair rule over every kind of party: static, kinematic or dynamic, solid or trigger.
enum class Kind { Static, Kinematic, Dynamic };

// Builds one side of a pair. Leaving out the rigid body is what makes a party static, and gravity
// is off so that nothing falls away before the check.
SceneObject* party(Runtime& rt, Journal& j, const std::string& name, Kind kind, bool trigger,
                   const Vec3& at) {
    SceneObject* o = rt.createObject(name);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>()->setTrigger(trigger);
    if (kind != Kind::Static) {
        auto* b = o->addComponent<RigidBody>();
        b->setKinematic(kind == Kind::Kinematic);
        b->setUseGravity(false);
    }
    o->addComponent<Listener>(j);
    return o;
}

TEST_F(PhysicsTest, WhichPairsNotify) {
    struct Side {
        Kind kind;
        bool trigger;
        const char* name;
    };
    const Side sides[] = {
        {Kind::Static, false, "staticSolid"}, {Kind::Static, true, "staticTrigger"},
        {Kind::Kinematic, false, "kinSolid"}, {Kind::Kinematic, true, "kinTrigger"},
        {Kind::Dynamic, false, "dynSolid"},   {Kind::Dynamic, true, "dynTrigger"}};
    // With a trigger on either side, one party that is not static is enough; two solids need a
    // dynamic one. So a kinematic solid is announced to a static trigger but not to a static
    // solid.
    auto expected = [](const Side& a, const Side& b) {
        if (a.trigger || b.trigger) return a.kind != Kind::Static || b.kind != Kind::Static;
        return a.kind == Kind::Dynamic || b.kind == Kind::Dynamic;
    };
    int row = 0;
    for (const Side& a : sides) {
        for (const Side& b : sides) {
            const std::string an = std::string(a.name) + "A", bn = std::string(b.name) + "B";
            // The 36 pairs are 4 apart, while the two boxes of a pair are only 0.5 apart, so each
            // box overlaps its partner and nobody else.
            const Vec3 at{row * 4.0f, 0, 0};
            party(rt, journal, an + std::to_string(row), a.kind, a.trigger, at);
            party(rt, journal, bn + std::to_string(row), b.kind, b.trigger, at + Vec3(0.5f, 0, 0));
            ++row;
        }
    }
    steps(2);
    // The second pass repeats the loops in the same order, so the row number rebuilds exactly the
    // names given in the first.
    row = 0;
    for (const Side& a : sides) {
        for (const Side& b : sides) {
            SCOPED_TRACE(std::string(a.name) + " with " + b.name);
            const std::string an = std::string(a.name) + "A" + std::to_string(row);
            const std::string bn = std::string(b.name) + "B" + std::to_string(row);
            const char* hook = a.trigger || b.trigger ? ".TriggerEnter(" : ".CollisionEnter(";
            // Compares with the rule in both directions: a missing notification fails, and so does
            // one that should not have been sent.
            EXPECT_EQ(journal.has(an + hook + bn + ")"), expected(a, b));
            EXPECT_EQ(journal.has(bn + hook + an + ")"), expected(a, b));
            ++row;
        }
    }
}

// Ends a touch from inside its own enter hook, while other listeners may still be waiting for
// theirs in the same step.
class DisableOnEnter : public Component {
  public:
    void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
};

TEST_F(PhysicsTest, ColliderDisabledByAListenerLeavesCleanly) {
    // Two triggers overlap one ball; the first to hear of it switches the ball's collider off.
    auto* first = triggerBox("first", {0, 0, 0}, {2, 2, 2});
    first->object().addComponent<DisableOnEnter>();
    auto* second = triggerBox("second", {0, 0, 0}, {2, 2, 2});
    second->object().addComponent<Listener>(journal);
    auto* ball = dynamicSphere("ball", {0, 0, 0}, 0.3f);
    ball->setUseGravity(false);
    ball->object().addComponent<Listener>(journal);
    steps(3);
    // The second trigger never heard an enter, so it hears no exit either.
    EXPECT_EQ(journal.count("second.TriggerEnter(ball)"),
              journal.count("second.TriggerExit(ball)"));
    // The touch is over in the step in which it began, so there is no later step that could send a
    // stay.
    EXPECT_FALSE(journal.has("ball.TriggerStay(first)"));
    steps(3);
}

TEST_F(PhysicsTest, SceneReloadSilencesTheSceneButNotSurvivors) {
    // The builder runs at each load of the scene, so every load makes a new ball with the same
    // name and a new listener.
    rt.setBuildList({{"level", "", [this](Scene& s) {
                          SceneObject* ball = s.createObject("ball");
                          ball->addComponent<SphereCollider>(0.3f);
                          ball->addComponent<RigidBody>()->setUseGravity(false);
                          ball->addComponent<Listener>(journal);
                      }}});
    rt.loadSceneNow(0);
    auto* keeper = triggerBox("keeper", {0, 0, 0}, {2, 2, 2});
    // Takes the keeper out of the scene's fate: the second load removes the old ball but leaves
    // the keeper and its listener in place.
    keeper->object().surviveSceneLoads();
    keeper->object().addComponent<Listener>(journal);
    steps(2);
    ASSERT_TRUE(journal.has("keeper.TriggerEnter(ball)"));
    journal.clear();
    rt.loadSceneNow(0);
    // Checked before any further step, so the exit has to be sent by the load itself. The ball is
    // being torn down and hears nothing.
    EXPECT_EQ(journal.count("keeper.TriggerExit(ball)"), 1);
    EXPECT_FALSE(journal.has("ball.TriggerExit(keeper)"));
    steps(2);
    EXPECT_EQ(journal.count("keeper.TriggerEnter(ball)"), 1);  // the new ball
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BecomingATriggerTurnsTouchesIntoTriggerEnters) {
    // A bomb resting on the floor next to a crate blows up: its sphere becomes a large
    // trigger, and everything it overlaps enters it.
    floor();
    auto* bomb = dynamicSphere("bomb", {0, 0.35f, 0}, 0.35f);
    bomb->object().addComponent<Listener>(journal);
    auto* crate = dynamicBox("crate", {3, 0.5f, 0});
    crate->object().addComponent<Listener>(journal);
    steps(20);
    ASSERT_TRUE(journal.has("bomb.CollisionEnter(Floor)"));
    journal.clear();

    // Once its sphere is a trigger the floor no longer holds the bomb up, so it is made kinematic
    // first and stays where it is.
    bomb->setKinematic(true);
    auto* sphere = bomb->object().getComponent<SphereCollider>();
    sphere->setTrigger(true);
    // From radius 0.35 to 7, which takes in the crate 3 units away that the bomb was not touching
    // before.
    sphere->setRadius(7);
    steps(2);
    // The same pair changes its nature: the solid contact has to end with an exit, and the overlap
    // then begins as a trigger enter.
    EXPECT_EQ(journal.count("bomb.CollisionExit(Floor)"), 1);
    EXPECT_EQ(journal.count("bomb.TriggerEnter(Floor)"), 1);
    EXPECT_EQ(journal.count("bomb.TriggerEnter(crate)"), 1);
    EXPECT_EQ(journal.count("crate.TriggerEnter(bomb)"), 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, IgnoredColliderPairsNeitherTouchNorNotify) {
    // A trigger on a kinematic body around a second body with two parts; the trigger ignores
    // one part first (the other still notifies), then both.
    SceneObject* holder = make("holder", {0, 1, 0});
    holder->addComponent<RigidBody>()->setKinematic(true);
    auto* trigger = holder->addComponent<SphereCollider>(1.5f);
    trigger->setTrigger(true);
    holder->addComponent<Listener>(journal);
    SceneObject* limb = make("limb", {0.3f, 1, 0});
    limb->addComponent<RigidBody>()->setKinematic(true);
    auto* upper = limb->addComponent<BoxCollider>(Vec3(0.2f));
    SceneObject* lowerObject = make("lower", {0.3f, 0.7f, 0});
    lowerObject->transform().setParent(&limb->transform());
    // No body on this object, so its collider is a second part of the limb's body. Enters are
    // still told apart by the object that holds the collider.
    auto* lower = lowerObject->addComponent<BoxCollider>(Vec3(0.2f));
    steps(3);
    EXPECT_TRUE(journal.has("holder.TriggerEnter(limb)"));
    EXPECT_TRUE(journal.has("holder.TriggerEnter(lower)"));

    world().ignoreCollision(*trigger, *upper);
    // Asked with the arguments swapped, since an ignored pair has no order.
    EXPECT_TRUE(world().getIgnoreCollision(*upper, *trigger));
    journal.clear();
    steps(3);
    EXPECT_EQ(journal.count("holder.TriggerExit(limb)"), 1);
    EXPECT_FALSE(journal.has("holder.TriggerStay(limb)"));
    // Ignoring works per collider and not per body, so the other part of the same limb keeps
    // sending its stays.
    EXPECT_TRUE(journal.has("holder.TriggerStay(lower)"));

    world().ignoreCollision(*trigger, *lower);
    journal.clear();
    steps(3);
    EXPECT_EQ(journal.count("holder.TriggerExit(lower)"), 1);
    EXPECT_FALSE(journal.has("holder.TriggerStay(lower)"));

    // Kept through a rebuild of the body, and undone on request.
    limb->getComponent<RigidBody>()->setEnabled(false);
    limb->getComponent<RigidBody>()->setEnabled(true);
    journal.clear();
    steps(3);
    EXPECT_TRUE(journal.lines.empty());
    // The last argument lifts the rule again for this pair alone; the lower part remains ignored,
    // as the last check confirms.
    world().ignoreCollision(*trigger, *upper, false);
    steps(3);
    EXPECT_EQ(journal.count("holder.TriggerEnter(limb)"), 1);
    EXPECT_FALSE(journal.has("holder.TriggerEnter(lower)"));
}

// A listener that throws from its enter hooks; the world goes on notifying everyone else.
class ThrowingListener : public Component {
  public:
    // Remains zero only if the world stops calling this component after its enter hook has thrown.
    int stays = 0;
    void onTriggerEnter(Collider&) override { throw std::runtime_error("bad trigger"); }
    void onCollisionEnter(const Collision&) override { throw std::logic_error("bad collision"); }
    void onTriggerStay(Collider&) override { ++stays; }
};

TEST_F(PhysicsTest, AListenerThatThrowsIsStoppedAndTheOthersStillHear) {
    // Captures the log so that the report of each throw can be counted below.
    ScopedLogCapture log;
    auto* trigger = triggerBox("zone", {0, 5, 0}, {4, 1, 4});
    auto* thrower = trigger->object().addComponent<ThrowingListener>();
    trigger->object().addComponent<Listener>(journal);
    floor();
    auto* ball = dynamicSphere("ball", {0, 8, 0}, 0.25f);
    auto* ballThrower = ball->object().addComponent<ThrowingListener>();
    ball->object().addComponent<Listener>(journal);

    steps(150);
    EXPECT_EQ(log->count("\"zone\" ThrowingListener.onTriggerEnter threw: bad trigger"), 1);
    EXPECT_EQ(log->count("\"ball\" ThrowingListener.onTriggerEnter threw: bad trigger"), 1);
    EXPECT_FALSE(thrower->enabled());
    // The ball's listener is already off when the ball reaches the floor, so its collision hook is
    // not called and does not throw as well.
    EXPECT_FALSE(ballThrower->enabled());
    EXPECT_EQ(thrower->stays, 0);
    // The listeners beside them heard the whole fall, down to the floor.
    EXPECT_EQ(journal.count("zone.TriggerEnter(ball)"), 1);
    EXPECT_EQ(journal.count("zone.TriggerExit(ball)"), 1);
    EXPECT_EQ(journal.count("ball.CollisionEnter(Floor)"), 1);
}

}  // namespace
TEST_F(PhysicsTest, AListenerArrivingDuringATouchHearsItsEnterAtTheNextStep) {
    // Nobody listens while the trigger sits in the floor, so nothing is tracked; the touch
    // is announced once someone does.
    floor();
    SceneObject* probe = make("probe", {0, 0.4f, 0});
    // A box of height 1 centred at 0.4 reaches down to -0.1, so it dips a little into the floor.
    probe->addComponent<BoxCollider>(Vec3(1))->setTrigger(true);
    probe->addComponent<RigidBody>()->setKinematic(true);
    steps(10);
    probe->addComponent<Listener>(journal);
    steps(1);
    EXPECT_EQ(journal.count("probe.TriggerEnter(Floor)"), 1);
    steps(3);
    EXPECT_EQ(journal.count("probe.TriggerEnter(Floor)"), 1);
    // The step after the listener arrived brought the enter, and each of the three steps since
    // then brings one stay.
    EXPECT_EQ(journal.count("probe.TriggerStay(Floor)"), 3);
}

// Listeners that come and go while a box rests on the floor: only the pair's listening
// sides hear, a newcomer hears its enter at the next step (asleep or not), and a removed
// one hears nothing more.
struct ListenerChangeCase {
    const char* name;
    int settleSteps;  // before the change: a few keep the box awake, many put it to sleep
    bool boxListens, floorListens;
    enum Change { AddToBox, AddToFloor, RemoveFromBox } change;
    // Lines not listed must not appear at all, because the total is compared too. A count of 0
    // spells out a line that might be expected but must be absent.
    std::vector<std::pair<std::string, int>> heard;  // in the five steps after the change
};

TEST_F(PhysicsTest, ListenersJoiningAndLeavingATouch) {
    const std::vector<ListenerChangeCase> cases = {
        {"added to a box resting awake",
         10,
         false,
         false,
         ListenerChangeCase::AddToBox,
         {{"box.CollisionEnter(Floor)", 1}, {"box.CollisionStay(Floor)", 4}}},
        {"added to a box asleep on the floor",
         300,
         false,
         false,
         ListenerChangeCase::AddToBox,
         {{"box.CollisionEnter(Floor)", 1}, {"box.CollisionStay(Floor)", 0}}},
        {"added to the floor only",
         10,
         false,
         false,
         ListenerChangeCase::AddToFloor,
         {{"Floor.CollisionEnter(box)", 1}, {"Floor.CollisionStay(box)", 4}}},
        {"removed from the box, nobody else listens",
         10,
         true,
         false,
         ListenerChangeCase::RemoveFromBox,
         {}},
        {"removed from the box, the floor still listens",
         10,
         true,
         true,
         ListenerChangeCase::RemoveFromBox,
         {{"Floor.CollisionStay(box)", 5}}},
    };
    for (const ListenerChangeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Declared outside the block below, so it outlives the runtime and the listeners that
        // write into it.
        Journal heard;
        {
            // Each case gets a runtime of its own, so neither sleep state nor objects carry over
            // and the names Floor and box can be reused.
            Runtime local;
            auto make = [&](const std::string& name, const Vec3& p) {
                SceneObject* o = local.createObject(name);
                o->transform().setPosition(p);
                return o;
            };
            // Height 1 centred at -0.5 puts the top at 0, and the box centred at 0.5 rests on it
            // from the first step.
            SceneObject* ground = make("Floor", {0, -0.5f, 0});
            ground->addComponent<BoxCollider>(Vec3(40, 1, 40));
            SceneObject* box = make("box", {0, 0.5f, 0});
            box->addComponent<BoxCollider>(Vec3(1));
            auto* body = box->addComponent<RigidBody>();
            Listener* boxListener = tc.boxListens ? box->addComponent<Listener>(heard) : nullptr;
            if (tc.floorListens) ground->addComponent<Listener>(heard);
            local.runFrames(tc.settleSteps, kStep);
            // The settle times are 10 or 300 steps, so 100 merely separates the awake cases from
            // the sleeping ones.
            EXPECT_EQ(body->isSleeping(), tc.settleSteps > 100);
            heard.clear();
            switch (tc.change) {
                case ListenerChangeCase::AddToBox:
                    box->addComponent<Listener>(heard);
                    break;
                case ListenerChangeCase::AddToFloor:
                    ground->addComponent<Listener>(heard);
                    break;
                case ListenerChangeCase::RemoveFromBox:
                    // Both removal cases set boxListens, so the pointer is not null here.
                    local.destroyImmediate(boxListener);
                    break;
            }
            local.runFrames(5, kStep);
            // Adding or removing a listener must neither wake a sleeping box nor send a waking one
            // to sleep.
            EXPECT_EQ(body->isSleeping(), tc.settleSteps > 100);
            size_t expected = 0;
            for (const auto& [line, n] : tc.heard) {
                EXPECT_EQ(heard.count(line), n) << line;
                // Sums the listed counts: the awake newcomer expects 1 enter + 4 stays = 5 lines
                // for five steps, the sleeping one 1 + 0 = 1.
                expected += static_cast<size_t>(n);
            }
            // Nothing else: no exits, nothing for a side that does not listen.
            EXPECT_EQ(heard.lines.size(), expected);
            heard.clear();
        }
    }
}

}  // namespace physics_test
