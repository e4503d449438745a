/*
 * Builds small scenes of bodies tied by hinge, fixed, character and configurable joints, steps the
 * simulation at the fixture's fixed rate and compares poses, speeds and forces with values worked
 * out by hand. A scene starts from a pose that needs no correction; a test then disturbs it with a
 * spring, a motor, a throw or a disabled body. The tests of angular limits sample after each step,
 * because the end state alone would not show a joint that overshot and came back.
 */
#include "engine/core/log.h"
#include "engine/physics/joints/character_joint.h"
#include "engine/physics/joints/configurable_joint.h"
#include "engine/physics/joints/fixed_joint.h"
#include "engine/physics/joints/hinge_joint.h"
#include "engine/physics/joints/joint_math.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// A door 1 wide, 2 high, hinged on its left edge about the vertical, at the origin.
HingeJoint* door(Runtime& rt, const std::string& name, const Vec3& at) {
    SceneObject* o = rt.createObject(name);
    // The centre sits half a width to the right of the given point, and the anchor undoes that
    // half, so the hinge edge passes through the point. At {4, 0, 0} the centre is (4.5, 1, 0) and
    // the anchor (4, 1, 0).
    o->transform().setPosition(at + Vec3(0.5f, 1, 0));
    o->addComponent<BoxCollider>(Vec3{1, 2, 0.1f});
    o->addComponent<RigidBody>()->setMass(10);
    auto* hinge = o->addComponent<HingeJoint>();
    hinge->setAnchor({-0.5f, 0, 0});
    hinge->setAxis({0, 1, 0});
    return hinge;
}

float yaw(const Transform& t) {
    float a = t.eulerAngles().y;
    // Angles above 180 move to the negative side to compare with signed hinge angles: 320 becomes
    // -40, while 90 stays 90.
    return a > 180 ? a - 360 : a;
}

TEST_F(PhysicsTest, HingeDoorWithASpringSwingsToItsTargetWithinItsLimits) {
    struct Case {
        float target, min, max;
        float expected;
    };
    // A target beyond a limit ends at that limit: 120 with a maximum of 90 settles at 90, and -50
    // with a minimum of -30 at -30.
    const Case cases[] = {
        {60, 0, 90, 60}, {-40, -90, 90, -40}, {120, 0, 90, 90}, {-50, -30, 30, -30}};
    std::vector<HingeJoint*> doors;
    for (size_t i = 0; i < std::size(cases); ++i) {
        HingeJoint* h = door(rt, std::string("door") + char('0' + i), {4.0f * i, 0, 0});
        h->setUseSpring(true);
        h->setSpring({40, 8, cases[i].target});
        h->setUseLimits(true);
        h->setLimits({cases[i].min, cases[i].max, 0});
        doors.push_back(h);
    }
    // Greatest overshoot past either limit, in degrees. Both differences are negative inside the
    // range, so the value leaves zero only when a limit is passed: 92 against a maximum of 90
    // records 2.
    float worst[std::size(cases)] = {};
    for (int s = 0; s < 300; ++s) {
        steps(1);
        for (size_t i = 0; i < doors.size(); ++i) {
            const float a = doors[i]->angle();
            worst[i] = std::max({worst[i], a - cases[i].max, cases[i].min - a});
        }
    }
    for (size_t i = 0; i < doors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(doors[i]->angle(), cases[i].expected, 1.5f);
        EXPECT_NEAR(yaw(doors[i]->transform()), cases[i].expected, 1.5f);
        EXPECT_LT(worst[i], 3.0f);  // never far past a limit
        // The hinge edge stays put.
        const Vec3 edge = doors[i]->transform().transformPoint(doors[i]->anchor());
        EXPECT_NEAR(glm::distance(edge, Vec3(4.0f * i, 1, 0)), 0, 0.01f);
    }
}

TEST_F(PhysicsTest, HingeMotorTurnsAtItsTargetSpeed) {
    HingeJoint* h = door(rt, "door", {0, 0, 0});
    h->setUseMotor(true);
    h->setMotor({90, 1000});
    steps(25);  // 0.5 s
    EXPECT_NEAR(h->velocity(), 90, 2);
    // At 90 degrees a second, half a second gives 45 degrees; the margin leaves room for getting
    // up to speed.
    EXPECT_NEAR(h->angle(), 45, 4);
}

TEST_F(PhysicsTest, ConnectedAnchorIsWorkedOutFromTheStartingPose) {
    SceneObject* a = make("a", {0, 5, 0});
    a->addComponent<BoxCollider>();
    auto* ra = a->addComponent<RigidBody>();
    ra->setKinematic(true);
    SceneObject* b = make("b", {2, 5, 0});
    b->addComponent<BoxCollider>();
    b->addComponent<RigidBody>();
    auto* j = b->addComponent<FixedJoint>();
    // b's anchor lies at (1, 5, 0) in the world and a's centre at (0, 5, 0), so the connected
    // anchor comes out as (1, 0, 0) in a's space.
    j->setAnchor({-1, 0, 0});
    j->setConnectedBody(ra);
    steps(50);
    EXPECT_TRUE(j->isConnected());
    EXPECT_NEAR(glm::distance(j->connectedAnchor(), Vec3(1, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(2, 5, 0)), 0, 0.02f);  // held up

    // A given anchor instead: b is pulled so that its anchor meets a's centre.
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedAnchor({0, 0, 0});
    steps(100);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 5, 0)), 0, 0.05f);
}

// A kinematic body without a shape (a hand a joint holds on to) has nothing to touch or be
// found by, so it stays out of the broadphase; moved, it still leads what is jointed to it
// at its speed, and with a shape it joins the broadphase and collides.
TEST_F(PhysicsTest, AShapelessKinematicBodyLeadsItsJointsOutsideTheBroadphase) {
    floor();
    SceneObject* hand = make("hand", {0, 2, 0});
    auto* rh = hand->addComponent<RigidBody>();
    rh->setKinematic(true);
    SceneObject* b = make("b", {1, 2, 0});
    b->addComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    b->addComponent<RigidBody>();
    auto* j = b->addComponent<FixedJoint>();
    j->setConnectedBody(rh);
    steps(10);
    ASSERT_TRUE(j->isConnected());
    EXPECT_EQ(rh->bulletBody()->getBroadphaseHandle(), nullptr);
    EXPECT_FALSE(rt.system<PhysicsWorld>().raycast({0, 5, 0}, {0, -1, 0}, 2.9f));
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.04 carry the hand to z = 2. Only its transform is moved, so the speed
        // read below has to come from the change of pose between steps.
        hand->transform().translate({0, 0, 0.04f}, true);  // 2 m/s
        steps(1);
    }
    EXPECT_NEAR(rh->velocity().z, 2, 0.01f);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 2, 2)), 0, 0.05f);
    EXPECT_NEAR(b->getComponent<RigidBody>()->velocity().z, 2, 0.1f);
    steps(10);
    EXPECT_NEAR(glm::length(rh->velocity()), 0, 1e-4f);  // stopped

    hand->addComponent<SphereCollider>(0.3f);
    steps(1);
    EXPECT_NE(rh->bulletBody()->getBroadphaseHandle(), nullptr);
    // The hand is now at (0, 2, 2) with its top at 2.3, so the unit box comes to rest near 2.8.
    // Without contact, 0.8 s of free fall would take it about 3 units down.
    auto* ball = dynamicBox("ball", {0, 3, 2});
    steps(40);
    EXPECT_GT(ball->position().y, 2.5f);  // resting on the hand
}

// Separation of every joint of a chain: own anchor against the connected anchor.
float worstSeparation(const std::vector<Joint*>& chain) {
    float worst = 0;
    for (Joint* j : chain) {
        const Vec3 own = j->transform().transformPoint(j->anchor());
        // Without a connected body the connected anchor is already a world point and is used as it
        // is. An empty chain gives 0.
        RigidBody* c = j->connectedBody();
        const Vec3 other =
            c ? c->transform().transformPoint(j->connectedAnchor()) : j->connectedAnchor();
        worst = std::max(worst, glm::distance(own, other));
    }
    return worst;
}

// Four links hang from height 10, each after the first being a child of the one above and jointed
// to its body. The first gets a null connected body and so hangs from the world.
template <class J>
std::vector<Joint*> hangingChain(Runtime& rt, const std::string& name, float x) {
    std::vector<Joint*> chain;
    RigidBody* previous = nullptr;
    Transform* parent = nullptr;
    for (int i = 0; i < 4; ++i) {
        SceneObject* link = rt.createObject(name + char('0' + i), parent);
        // Link i has its centre at 9.5 - i and its anchor half a unit higher: link 1 sits at 8.5
        // and meets link 0 at height 9. The capsules are 0.8 long, so neighbours start with a gap
        // of 0.2.
        link->transform().setPosition({x, 10 - i * 1.0f - 0.5f, 0});
        link->addComponent<CapsuleCollider>(0.1f, 0.8f);
        auto* body = link->addComponent<RigidBody>();
        auto* j = link->addComponent<J>();
        j->setAnchor({0, 0.5f, 0});
        j->setConnectedBody(previous);
        chain.push_back(j);
        previous = body;
        parent = &link->transform();
    }
    return chain;
}

TEST_F(PhysicsTest, ProjectionPullsAStretchedChainBack) {
    auto projected = hangingChain<CharacterJoint>(rt, "p", 0);
    auto loose = hangingChain<CharacterJoint>(rt, "l", 5);
    auto configurable = hangingChain<ConfigurableJoint>(rt, "c", 10);
    for (Joint* j : configurable) {
        ConfigurableJointSettings s;
        // Locking the three linear motions ties the anchors together, so separation measures the
        // same thing as for the character joints.
        s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Locked;
        static_cast<ConfigurableJoint*>(j)->setSettings(s);
    }
    // The loose chain keeps its default projection mode, to show the gap that opens without these
    // settings.
    for (auto* chain : {&projected, &configurable}) {
        for (Joint* j : *chain) {
            j->setProjectionMode(JointProjectionMode::PositionAndRotation);
            j->setProjectionDistance(0.05f);
        }
    }
    steps(20);
    EXPECT_LT(worstSeparation(projected), 0.05f);

    // Yank the end of each chain far down.
    for (auto* chain : {&projected, &loose, &configurable}) {
        // Left free, the last link would travel 6 units in one step of 0.02 s, far more than the
        // joints may open.
        chain->back()->getComponent<RigidBody>()->setVelocity({0, -300, 0});
    }
    steps(1);
    EXPECT_GT(worstSeparation(loose), 0.3f);
    // Projection has to bring the anchors within its distance, not fully together, so a gap of
    // 0.05 is allowed, plus a little for rounding.
    EXPECT_LE(worstSeparation(projected), 0.05f + 1e-3f);
    EXPECT_LE(worstSeparation(configurable), 0.05f + 1e-3f);
}

TEST_F(PhysicsTest, CharacterJointKeepsTwistAndSwingWithinLimits) {
    // Limbs hanging from the world, each set spinning about one axis; they bounce between
    // their limits and never pass them.
    const Vec3 spins[] = {{0, 4, 0}, {0, -4, 0}, {0, 0, 4}, {0, 0, -4}, {4, 0, 0}, {-4, 0, 0}};
    std::vector<CharacterJoint*> joints;
    for (size_t i = 0; i < std::size(spins); ++i) {
        SceneObject* limb = make(std::string("limb") + char('0' + i), {3.0f * i, 5, 0});
        limb->addComponent<CapsuleCollider>(0.1f, 1.0f);
        auto* body = limb->addComponent<RigidBody>();
        body->setUseGravity(false);
        auto* j = limb->addComponent<CharacterJoint>();
        j->setAnchor({0, 0.5f, 0});
        j->setAxis({0, 1, 0});  // twist about the limb
        j->setSwingAxis({0, 0, 1});
        j->setLowTwistLimit({-10, 0});
        j->setHighTwistLimit({30, 0});
        j->setSwing1Limit({25, 0});  // about z
        j->setSwing2Limit({15, 0});  // about x
        joints.push_back(j);
    }
    steps(1);
    for (size_t i = 0; i < joints.size(); ++i) {
        joints[i]->getComponent<RigidBody>()->setAngularVelocity(spins[i]);
    }
    // Starts at 0, the angle of the starting pose, so lo is never above 0 and hi never below it.
    struct Range {
        float lo = 0, hi = 0;
        void add(float v) { lo = std::min(lo, v), hi = std::max(hi, v); }
    };
    Range twist[std::size(spins)], aboutZ[std::size(spins)], aboutX[std::size(spins)];
    for (int s = 0; s < 100; ++s) {
        steps(1);
        for (size_t i = 0; i < joints.size(); ++i) {
            Quat sw, tw;
            // The rotation is split into twist about the limb and the swing left over, since the
            // joint limits them apart; the swing is then read about z and x to match the two swing
            // limits.
            joint_math::swingTwist(joints[i]->transform().rotation(), kUp, sw, tw);
            twist[i].add(joint_math::signedAngle(tw, kUp));
            aboutZ[i].add(joint_math::signedAngle(sw, kForward));
            aboutX[i].add(joint_math::signedAngle(sw, kRight));
        }
    }
    // 4 rad/s over 0.02 s is 0.08 rad, about 4.6 degrees, which a limb can cover before a limit
    // stops it.
    const float slack = 5;  // about one step of the spin
    for (size_t i = 0; i < joints.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(twist[i].lo, -10 - slack);
        EXPECT_LE(twist[i].hi, 30 + slack);
        EXPECT_LE(std::max(-aboutZ[i].lo, aboutZ[i].hi), 25 + slack);
        EXPECT_LE(std::max(-aboutX[i].lo, aboutX[i].hi), 15 + slack);
    }
    // Each limb reached the limit it was thrown at.
    EXPECT_GT(twist[0].hi, 25);
    // The order follows spins: positive then negative about y, z and x. The thresholds lie a few
    // degrees inside the limits, so a limb that stops early fails: -7 for -10, 20 for 25, 11 for
    // 15.
    EXPECT_LT(twist[1].lo, -7);
    EXPECT_GT(aboutZ[2].hi, 20);
    EXPECT_LT(aboutZ[3].lo, -20);
    EXPECT_GT(aboutX[4].hi, 11);
    EXPECT_LT(aboutX[5].lo, -11);
}

TEST_F(PhysicsTest, LimitsEngagedOnlyWhereReachableMoveAJointAsAllLimitsDo) {
    // Twin limbs hanging from the world on damped configurable joints, thrown about one axis
    // at a time, slowly or fast: one with every limit engaged, one with only the limits it
    // can reach in the coming step. They move alike and both stop at the limits.
    struct Case {
        Vec3 spin;  // rad/s
    };
    const Case cases[] = {{{1, 0, 0}}, {{-6, 0, 0}}, {{0, 3, 0}}, {{0, -20, 0}},
                          {{0, 0, 2}}, {{0, 0, -9}}, {{4, 4, 4}}, {{-25, 0, 10}}};
    ConfigurableJointSettings js;
    js.xMotion = js.yMotion = js.zMotion = ConfigurableJointMotion::Locked;
    js.angularXMotion = js.angularYMotion = js.angularZMotion = ConfigurableJointMotion::Limited;
    js.lowAngularXLimit.limit = -20;
    js.highAngularXLimit.limit = 60;
    js.angularYLimit.limit = 25;
    js.angularZLimit.limit = 35;
    js.angularXDrive.positionDamper = js.angularYZDrive.positionDamper = 0.002f;
    // js is taken by reference, so its values must be set before the first call; both twins then
    // get the same settings.
    auto limb = [&](const std::string& name, const Vec3& at) {
        SceneObject* o = make(name, at);
        o->addComponent<CapsuleCollider>(0.05f, 0.4f);
        auto* body = o->addComponent<RigidBody>();
        body->setMass(2);
        body->setUseGravity(false);
        auto* j = o->addComponent<ConfigurableJoint>();
        j->setAnchor({0, 0.2f, 0});
        j->setSettings(js);
        return j;
    };
    std::vector<ConfigurableJoint*> all, reachable;
    for (size_t i = 0; i < std::size(cases); ++i) {
        all.push_back(limb("all" + std::to_string(i), {2.0f * i, 5, 0}));
        reachable.push_back(limb("reachable" + std::to_string(i), {2.0f * i, 5, 3}));
    }
    steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        all[i]->getComponent<RigidBody>()->setAngularVelocity(cases[i].spin);
        reachable[i]->getComponent<RigidBody>()->setAngularVelocity(cases[i].spin);
    }
    std::vector<float> apart(std::size(cases), 0), turned(std::size(cases), 0);
    for (int s = 0; s < 100; ++s) {
        // What can be reached changes as the limb moves, so the limits are chosen anew before each
        // step, with the same step length that steps() uses.
        for (ConfigurableJoint* j : reachable) j->engageReachableLimits(kStep);
        steps(1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Quat a = all[i]->transform().rotation();
            const Quat r = reachable[i]->transform().rotation();
            // The largest difference over all 100 steps is kept, so twins that part and meet again
            // still fail. turned is measured from the identity because the limbs start unrotated.
            apart[i] = std::max(apart[i], angleBetween(a, r));
            turned[i] = std::max(turned[i], angleBetween(a, identityQuat()));
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(turned[i], 15.0f) << "thrown far enough to meet a limit";
        EXPECT_LT(turned[i], 80.0f) << "and held by it";
        EXPECT_LT(apart[i], 0.5f);
    }
}

class BreakRecorder : public Component, public JointBreakListener {
  public:
    void onJointBreak(Joint&, float f) override { forces.push_back(f); }
    std::vector<float> forces;
};

TEST_F(PhysicsTest, JointBreaksAboveItsBreakForceNotifiesAndIsRemoved) {
    // A 10 kg box held by a fixed joint: it weighs about 98 N.
    auto hold = [&](const std::string& name, float x, float breakForce) {
        SceneObject* o = make(name, {x, 5, 0});
        o->addComponent<BoxCollider>();
        o->addComponent<RigidBody>()->setMass(10);
        auto* j = o->addComponent<FixedJoint>();
        j->setBreakForce(breakForce);
        return o;
    };
    SceneObject* weak = hold("weak", 0, 60);
    // 60 lies below the weight and 200 above it, so gravity alone breaks the first joint but not
    // the second.
    SceneObject* strong = hold("strong", 3, 200);
    auto* recorder = weak->addComponent<BreakRecorder>();
    int raised = 0;
    // The event is a second way to hear of the break, counted apart from the listener; each must
    // report it exactly once.
    weak->getComponent<FixedJoint>()->broken.add([&](Joint&, float) { ++raised; });

    steps(50);
    ASSERT_EQ(recorder->forces.size(), 1u);
    EXPECT_GT(recorder->forces[0], 60);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(weak->getComponent<FixedJoint>(), nullptr);  // destroyed
    EXPECT_LT(weak->transform().position().y, 1);
    ASSERT_NE(strong->getComponent<FixedJoint>(), nullptr);
    EXPECT_NEAR(strong->transform().position().y, 5, 0.02f);
    // 10 kg times 9.81 is the 98.1 N the joint has to supply upwards.
    EXPECT_NEAR(strong->getComponent<FixedJoint>()->currentForce().y, 98.1f, 2);
}

TEST_F(PhysicsTest, JointLeavesWithItsBodiesAndReturnsWithThem) {
    SceneObject* anchor = make("anchor", {0, 5, 0});
    anchor->addComponent<BoxCollider>();
    auto* anchorBody = anchor->addComponent<RigidBody>();
    anchorBody->setKinematic(true);
    auto* box = dynamicBox("box", {0, 3.5f, 0});
    auto* j = box->object().addComponent<FixedJoint>();
    j->setConnectedBody(anchorBody);
    steps(5);
    ASSERT_TRUE(j->isConnected());

    anchorBody->setEnabled(false);
    steps(15);
    EXPECT_FALSE(j->isConnected());
    EXPECT_LT(box->position().y, 3.4f);  // falls while apart

    // The box is put back and stopped by hand, otherwise it would be lower down and still falling
    // when the joint returns.
    box->transform().setPosition({0, 3.5f, 0});
    box->setVelocity({0, 0, 0});
    anchorBody->setEnabled(true);
    steps(20);
    EXPECT_TRUE(j->isConnected());
    EXPECT_NEAR(box->position().y, 3.5f, 0.05f);  // held again where it was joined

    j->setEnabled(false);
    EXPECT_FALSE(j->isConnected());
    // The connected body is destroyed while the joint is disabled, so once enabled again the joint
    // must find that its partner no longer exists and stay apart.
    rt.destroy(anchor);
    j->setEnabled(true);
    steps(5);
    EXPECT_FALSE(j->isConnected());  // the connected body is gone for good
}

TEST_F(PhysicsTest, JointWithoutABodyOnItsObjectSaysSo) {
    ScopedLogCapture cap;
    make("lonely", {0, 0, 0})->addComponent<HingeJoint>();
    steps(2);
    EXPECT_TRUE(cap->contains("Joint on \"lonely\" needs a rigid body on its object"));
    // Two steps but one message: the complaint is not repeated each step.
    EXPECT_EQ(cap->count("needs a rigid body"), 1);
}

}  // namespace
}  // namespace physics_test
