/*
 * Watches the motor from its controller's side: which callbacks it makes and in what order, and
 * what happens when it is forced off the ground, disabled or loses its controller. The fixture's
 * WalkController writes calls and colliders into lists; tests let the scene settle, clear the list
 * they need and step again. Tests that install a controller of their own on the stack give the
 * motor back the fixture's before it goes out of scope, since the motor outlives it.
 */
#include "motor_fixture.h"

using namespace motor_test;

TEST_F(MotorTest, CallsTheControllerInItsDocumentedOrder) {
    BoxCollider* ground = floor();
    BoxCollider* wall = box("Wall", {0, 1.5f, 0.8f}, {4, 3, 0.5f});  // face at z = 0.55
    CharacterMotor* m = character({0, 0, 0});
    controller.walk = {0, 0, 5};
    // The wall is 5 cm from a capsule of radius 0.5 and the walk covers 10 cm a step, so the
    // recorded step starts up against it.
    steps(2);

    // Only the names are cleared; groundHits and movementHits also keep what the first two steps
    // reported.
    controller.calls.clear();
    controller.record = true;
    steps(1);
    controller.record = false;

    // Keep the first occurrence of each callback: the order of the stages.
    std::vector<std::string> firsts;
    for (const std::string& c : controller.calls) {
        if (std::find(firsts.begin(), firsts.end(), c) == firsts.end()) firsts.push_back(c);
    }
    std::vector<std::string> stages{"before",   "stability", "groundHit",   "postGrounding",
                                    "rotation", "velocity",  "movementHit", "after"};
    // The filter belongs to no single stage, so it is left out of the comparison.
    std::vector<std::string> seen;
    for (const std::string& c : firsts) {
        if (c != "filter") seen.push_back(c);
    }
    EXPECT_EQ(seen, stages);
    // Checked on the raw list, so filter calls can't come before the first stage or after the last
    // either.
    EXPECT_EQ(controller.calls.front(), "before");
    EXPECT_EQ(controller.calls.back(), "after");
    EXPECT_TRUE(controller.met(ground, controller.groundHits));
    EXPECT_TRUE(controller.met(wall, controller.movementHits));
    (void)m;
}

TEST_F(MotorTest, OffersEveryColliderItMeetsToTheFilterOncePerStep) {
    BoxCollider* ground = floor();
    // Its near face is at x = 0.66 - 0.15 = 0.51.
    BoxCollider* near = box("Near", {0.66f, 0.5f, 0}, {0.3f, 1, 0.3f});  // 1 cm from the capsule
    // A hand's breadth away is not a touch: the filter's reports would fire from afar.
    BoxCollider* beside = box("Beside", {-0.85f, 0.5f, 0}, {0.3f, 1, 0.3f});
    BoxCollider* far = box("Far", {10, 0.5f, 0}, {0.3f, 1, 0.3f});
    // Overlaps the character itself, so nothing but its trigger flag can keep it from the filter.
    BoxCollider* trigger = box("Trigger", {0, 1, 0}, {2, 2, 2});
    trigger->setTrigger(true);
    character({0, 0, 0});
    steps(3);
    // Emptied after settling, so the counts below cover a single step.
    controller.filtered.clear();
    steps(1);
    EXPECT_EQ(std::count(controller.filtered.begin(), controller.filtered.end(), ground), 1);
    EXPECT_EQ(std::count(controller.filtered.begin(), controller.filtered.end(), near), 1);
    EXPECT_FALSE(controller.met(beside, controller.filtered));
    EXPECT_FALSE(controller.met(far, controller.filtered));
    EXPECT_FALSE(controller.met(trigger, controller.filtered));  // triggers are not obstacles
}

TEST_F(MotorTest, PassesThroughIgnoredColliders) {
    floor();
    BoxCollider* wall = box("Wall", {0, 1.5f, 2.25f}, {20, 3, 0.5f});
    CharacterMotor* m = character({0, 0, 0});
    controller.ignored.push_back(wall);
    controller.walk = {0, 0, 5};
    // 50 steps at 5 units/s cover 5 units. The wall fills z = 2 to 2.5, and if it held, the
    // capsule would stop near 1.5.
    steps(50);
    EXPECT_GT(m->transientPosition().z, 4.5f);
    EXPECT_FALSE(controller.met(wall, controller.movementHits));
}

TEST_F(MotorTest, LeavesTheGroundWhenForcedOff) {
    floor();
    CharacterMotor* m = character({0, 0, 0});
    steps(5);
    ASSERT_TRUE(m->groundingStatus().isStableOnGround);

    // A small hop that snapping would pull straight back down.
    struct Hop : WalkController {
        bool hop = false;
        void updateVelocity(Vec3& v, float dt) override {
            WalkController::updateVelocity(v, dt);
            // Runs after the base class has set the ground velocity, and replaces it. The motor is
            // told to leave the ground in the same call, or snapping would undo the hop.
            if (hop) {
                motor->forceUnground(0.1f);
                v = {0, 3, 0};
                hop = false;
            }
        }
    } hop;
    // The base updateVelocity reads motor without a check, so it is set before the motor gets this
    // controller.
    hop.motor = m;
    m->setController(&hop);
    hop.hop = true;
    steps(1);
    int airborne = 0;
    float highest = 0;
    // At 3 units/s against a gravity of 30 the hop lasts about 0.2 s, or 10 steps, and rises about
    // 0.15, so 30 steps leave time to land.
    for (int i = 0; i < 30; ++i) {
        steps(1);
        if (!m->groundingStatus().isStableOnGround) ++airborne;
        highest = std::max(highest, m->transientPosition().y);
    }
    EXPECT_GE(airborne, 5);
    EXPECT_GT(highest, 0.1f);
    EXPECT_TRUE(m->groundingStatus().isStableOnGround);  // and it landed again
    EXPECT_NEAR(m->transientPosition().y, 0.0f, 0.011f);
    m->setController(&controller);
}

TEST_F(MotorTest, DisablingTakesTheCharacterOutOfTheWorldAndItsSteps) {
    floor();
    CharacterMotor* m = character({0, 0, 0});
    controller.walk = {0, 0, 5};
    steps(5);
    RaycastHit hit;
    // Limits the ray to the character's layer, so no level geometry can answer for it.
    LayerMask characters = layerBit(kCharacterLayer);
    ASSERT_TRUE(world().raycast({0, 1, -3}, {0, 0, 1}, hit, 10, characters));

    m->setEnabled(false);
    float z = m->transientPosition().z;
    int before = controller.steps;
    steps(10);
    EXPECT_EQ(controller.steps, before);
    EXPECT_FLOAT_EQ(m->transientPosition().z, z);
    EXPECT_FALSE(world().raycast({0, 1, -3}, {0, 0, 1}, hit, 10, characters));

    m->setEnabled(true);
    steps(10);
    EXPECT_GT(controller.steps, before);
    EXPECT_GT(m->transientPosition().z, z + 0.5f);
    // The origin moves along with z, as the character is no longer where the first ray looked.
    EXPECT_TRUE(world().raycast({0, 1, z - 3}, {0, 0, 1}, hit, 10, characters));
}

namespace {
// A controller that lives on the character as a component, like the game's.
struct ComponentController : Component, WalkController {};

// Switches its motor off from inside a callback, as a character does when a hit kills it.
struct KillOnHit : WalkController {
    // The base class runs first so that the hit is still recorded; the motor is then disabled
    // while it is in the middle of moving.
    void onMovementHit(Collider& c, const Vec3& n, const Vec3& p,
                       const HitStabilityReport& r) override {
        WalkController::onMovementHit(c, n, p, r);
        motor->setEnabled(false);
    }
};
}  // namespace

TEST_F(MotorTest, ForgetsAControllerThatIsDestroyed) {
    floor();
    CharacterMotor* m = character({0, 0, 0});
    auto* c = m->object().addComponent<ComponentController>();
    c->motor = m;
    c->walk = {0, 0, 2};
    m->setController(c);
    steps(5);
    EXPECT_GT(c->steps, 0);
    // The motor still points at c here and has to drop it by itself; nobody calls setController.
    rt.destroy(c);
    steps(5);
    EXPECT_EQ(m->controller(), nullptr);
    // Taken once the controller is gone: 5 more steps of 0.02 s at 2 units/s should add 0.2.
    float z = m->transientPosition().z;
    steps(5);
    // Without a controller it still moves, at the velocity it was last given.
    EXPECT_NEAR(m->transientPosition().z - z, 2 * 5 * kStep, 0.005f);
}

TEST_F(MotorTest, ACallbackMaySwitchTheMotorOffMidStep) {
    floor();
    // The near face is at z = 1, so a capsule of radius 0.5 touches it at about z = 0.5.
    // Unstopped, 20 steps would cover 2 units.
    box("Spikes", {0, 1, 1.2f}, {4, 2, 0.4f});
    CharacterMotor* m = character({0, 0, 0});
    KillOnHit killer;
    killer.motor = m;
    killer.walk = {0, 0, 5};
    m->setController(&killer);
    steps(20);
    EXPECT_FALSE(m->isActiveAndEnabled());
    // Switching off the motor must take its capsule along, and the system must drop the motor even
    // though it was asked during its own step.
    EXPECT_FALSE(m->capsule()->isActiveAndEnabled());
    EXPECT_LT(m->transform().position().z, 0.7f);
    EXPECT_EQ(rt.system<MotorSystem>().motorCount(), 0);
    m->setController(&controller);
}
