/*
 * Checks the character against things that move or watch: kinematic platforms, dynamic bodies and
 * triggers. PlatformMotion drives a platform from inside the physics step, and TriggerLog writes
 * what it sees into a vector the test owns. The platform tests first let the character settle,
 * start the motion only then, and afterwards compare positions relative to the platform. The
 * pushing tests look at where bodies and character end up, or how far the character was ever
 * driven back.
 */
#include "motor_fixture.h"

using namespace motor_test;

namespace {

// Moves and turns a kinematic platform every physics step, as level props do.
class PlatformMotion : public Component {
  public:
    PlatformMotion(Vec3 velocity, float degreesPerSecond)
        : velocity_(velocity), spin_(degreesPerSecond) {}
    void onPhysicsStep() override {
        float dt = time().deltaTime;
        // Position and rotation change in one call. The turn is multiplied on the left, so it is
        // about the world's up axis; 45 degrees/s makes 0.9 degrees per step.
        transform().setPositionAndRotation(transform().position() + velocity_ * dt,
                                           angleAxis(spin_ * dt, kUp) * transform().rotation());
    }

  private:
    Vec3 velocity_;
    float spin_;
};

struct TriggerLog : Component {
    // Borrowed from the test and read without a check, so it is set right after the component is
    // added.
    std::vector<std::string>* lines = nullptr;
    void onTriggerEnter(Collider& other) override {
        lines->push_back(object().name() + " enter " + other.object().name());
    }
};

}  // namespace

TEST(MotorPlatforms, MovingAndTurningPlatformsCarryTheCharacter) {
    struct Case {
        const char* name;
        Vec3 velocity;
        float spin;
    };
    std::vector<Case> cases{{"sliding", {2, 0, 1}, 0},
                            {"rising", {0, 1.5f, 0}, 0},
                            {"sinking", {0, -1, 0}, 0},
                            {"turning", {0, 0, 0}, 45},
                            {"turning and sliding", {1, 0, 0}, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorScene scene;
        // Lies far below, so a character that loses the platform is airborne for a while and gets
        // counted.
        scene.floor(-5);
        SceneObject* platform = scene.make("Platform", {0, 0, 0});
        // Centred a quarter below the origin, so the top face is level with the platform's own
        // position.
        platform->addComponent<BoxCollider>(Vec3(8, 0.5f, 8), Vec3(0, -0.25f, 0));
        platform->addComponent<RigidBody>()->setKinematic(true);
        // Two units off the pivot, so that turning carries the character around a circle and
        // doesn't just spin it.
        CharacterMotor* m = scene.character({2, 0.02f, 0});
        scene.steps(10);
        ASSERT_TRUE(m->groundingStatus().isStableOnGround);
        // Added only once the character stands, so landing and riding aren't mixed.
        platform->addComponent<PlatformMotion>(c.velocity, c.spin);

        Transform& pt = platform->transform();
        // Taken in the platform's space, where a passenger's position and heading should not
        // change however the platform moves.
        Vec3 local = pt.inverseTransformPoint(m->transientPosition());
        Vec3 localForward = pt.inverseTransformDirection(m->characterForward());
        int airborne = 0;
        // 100 steps are 2 s: the sliding platform covers 4 units in x and the turning one 90
        // degrees.
        for (int i = 0; i < 100; ++i) {
            scene.steps(1);
            if (!m->groundingStatus().isStableOnGround) ++airborne;
        }
        EXPECT_EQ(airborne, 0);
        // Where the platform is now, the character is still where it stood on it.
        Vec3 nowLocal = pt.inverseTransformPoint(m->transientPosition());
        EXPECT_LT(glm::length(Vec3(nowLocal.x - local.x, 0, nowLocal.z - local.z)), 0.005f);
        EXPECT_NEAR(nowLocal.y, local.y, 0.005f);
        Vec3 forwardNow = pt.inverseTransformDirection(m->characterForward());
        EXPECT_GT(glm::dot(forwardNow, localForward), 0.999f);
        // Velocity of the point of the platform under the character: its own motion plus spin
        // times offset. At 45 degrees/s and 2 units out, the spin adds about 0.785 * 2 = 1.57.
        Vec3 expectedBase = c.velocity + glm::cross(glm::radians(c.spin) * kUp,
                                                    m->transientPosition() - pt.position());
        EXPECT_LT(glm::length(m->baseVelocity() - expectedBase), 0.1f);
    }
}

TEST_F(MotorTest, PushesDynamicBodiesOutOfTheWay) {
    floor();
    SceneObject* crate = make("Crate", {0, 0.5f, 2});
    crate->addComponent<BoxCollider>(Vec3(1));
    RigidBody* body = crate->addComponent<RigidBody>();
    body->setMass(5);
    CharacterMotor* m = character({0, 0, 0});
    controller.walk = {0, 0, 3};
    // 2 s at 3 units/s is up to 6 units of walking, enough to reach the crate at z = 2 and shove
    // it along.
    steps(100);
    EXPECT_GT(body->position().z, 4.0f);
    // The crate reaches 0.5 from its centre, so the character has to be behind it, not inside or
    // past it.
    EXPECT_LT(m->transientPosition().z, body->position().z - 0.5f);
    EXPECT_GT(m->transientPosition().z, 3.0f);
    EXPECT_TRUE(controller.met(crate->getComponent<BoxCollider>(), controller.movementHits));
}

TEST_F(MotorTest, DynamicBodiesDoNotPushTheCharacterThroughWalls) {
    floor();
    // The face towards the character is at z = -0.6, which leaves 10 cm behind a capsule of radius
    // 0.5.
    box("Wall", {0, 1.5f, -0.6f - 0.05f}, {6, 3, 0.1f});  // thin wall just behind
    CharacterMotor* m = character({0, 0, 0});
    steps(5);
    for (int i = 0; i < 3; ++i) {
        // Starting at z = 3, 4 and 5, the boulders arrive one after another.
        SceneObject* ball = make("Boulder", {0, 0.8f, 3.0f + i});
        ball->addComponent<BoxCollider>(Vec3(1.2f));
        RigidBody* b = ball->addComponent<RigidBody>();
        b->setMass(500);
        // 0.24 per step, more than the wall is thick.
        b->setVelocity({0, 0, -12});
    }
    float closest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // The minimum over all steps also catches a character that is pushed through the wall and
        // comes back.
        closest = std::min(closest, m->transientPosition().z);
    }
    // Touching the wall puts the centre at -0.6 + 0.5 = -0.1; 5 mm of give is allowed.
    EXPECT_GT(closest, -0.6f + m->capsuleRadius() - 0.005f);
}

TEST_F(MotorTest, TriggersSeeTheCharacter) {
    std::vector<std::string> lines;
    floor();
    BoxCollider* zone = box("Zone", {0, 1, 3}, {2, 2, 1});
    zone->setTrigger(true);
    zone->object().addComponent<TriggerLog>()->lines = &lines;
    CharacterMotor* m = character({0, 0, 0});
    // Both sides log into the same vector, so the enter event has to reach the zone and the
    // character alike.
    m->object().addComponent<TriggerLog>()->lines = &lines;
    controller.walk = {0, 0, 4};
    // 75 steps at 4 units/s make 6 units, well past the zone's far face at z = 3.5.
    steps(75);
    EXPECT_GT(m->transientPosition().z, 5.0f);  // walked through it
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Zone enter Character"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Character enter Zone"), lines.end());
    lines.clear();
}

TEST(MotorPlatforms, LeavingAMovingPlatformKeepsItsVelocity) {
    MotorScene scene;
    scene.floor(-5);
    SceneObject* platform = scene.make("Platform", {0, 0, 0});
    // 30 long in x, so the platform stays under the character for the whole hop.
    platform->addComponent<BoxCollider>(Vec3(30, 0.5f, 8), Vec3(0, -0.25f, 0));
    platform->addComponent<RigidBody>()->setKinematic(true);
    CharacterMotor* m = scene.character({0, 0.02f, 0});
    scene.steps(5);
    platform->addComponent<PlatformMotion>(Vec3(3, 0, 0), 0.0f);
    scene.steps(10);

    // Hops straight up, keeping whatever it has in the air.
    struct Hopper : WalkController {
        bool hop = true;
        // Doesn't call the base class, whose air branch would put the walk in place of the
        // sideways speed under test.
        void updateVelocity(Vec3& v, float dt) override {
            if (hop) {
                motor->forceUnground();
                // Purely vertical: the platform's 3 units/s in x must be added by the motor.
                v = {0, 6, 0};
                hop = false;
            } else if (!motor->groundingStatus().isStableOnGround) {
                // Adds gravity and leaves the sideways part as the motor hands it over.
                v += gravity * dt;
            } else {
                v = Vec3(0);
            }
        }
    } hopper;
    hopper.motor = m;
    m->setController(&hopper);
    // A jump at 6 units/s against a gravity of 30 takes about 0.4 s, or 20 steps. These 3 and the
    // 15 below stay within that, so the character is in the air throughout.
    scene.steps(3);
    ASSERT_FALSE(m->groundingStatus().isStableOnGround);
    EXPECT_NEAR(m->velocity().x, 3.0f, 0.01f);
    float dx = m->transientPosition().x - platform->transform().position().x;
    scene.steps(15);
    // Still above the same spot of the platform, as if it had never left it.
    EXPECT_NEAR(m->transientPosition().x - platform->transform().position().x, dx, 0.02f);
    // hopper is declared after scene and dies first, so the motor must let go of it.
    m->setController(&scene.controller);
}
