/*
 * Fires pooled bullets at dummies and follows them through flight, hit, blast and return to the
 * pool. A bomb travels until it touches a collider on its layers, then turns its own collider into
 * a large trigger that deals damage for a moment, and is recycled later. The particle bullet
 * leaves the hit test to its particle system. The pool hands the same object out again, so several
 * checks are about state that must not survive from one flight to the next.
 */
#include "engine/audio/audio_system.h"
#include "engine/render/renderer.h"
#include "tests/toolkit/combat/combat_fixture.h"
#include "toolkit/combat/bullet_bomb.h"
#include "toolkit/combat/bullet_particle_system.h"

namespace combat_test {
namespace {

using Tamsel::BulletBomb;

constexpr int kBulletLayer = 10;

// Adds a bomb template whose fields point at the object itself ("/") and at its child ("/Blast").
// The radius of 0.7 is the flight size that a recycled bomb must return to.
class BulletTest : public CombatTest {
  protected:
    BulletTest() {
        bombTemplate = templateOf(R"({
            "name": "Bomb", "layer": 10,
            "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.7}},
                {"type": "RigidBody", "fields": {"useGravity": false}},
                {"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
                {"type": "MeshRenderer"},
                {"type": "TrailRenderer"},
                {"type": "BulletBomb", "fields": {
                    "rig": "/", "sphere": "/", "renderer": "/", "trail": "/", "bombPS": "/Blast",
                    "audioClips": ["sounds/explosion.wav"]}}],
            "children": [{"name": "Blast", "active": false}]})",
                                  "bomb");
    }

    // A bomb from the pool at the origin, fired at the target.
    BulletBomb* fire(Transform* at, float damage = 3) {
        SceneObject* o = pool->Create(bombTemplate, nullptr, false, true);
        // The bomb is switched off while it is placed, so it does nothing from its old position;
        // Fire switches it on again.
        o->setActive(false);
        o->transform().setPosition(Vec3(0));
        auto* bomb = o->getComponent<BulletBomb>();
        bomb->Fire(layerBit(kEnemyLayer), at, damage, 20, PersonDeadType::Bomb);
        return bomb;
    }
    // Runs frames until the bomb explodes; false when it has not within the time.
    bool untilExplosion(BulletBomb* bomb, float seconds = 2) {
        // The bomb is tested after each frame, so callers see it in the very frame of the
        // explosion, before the blast has run its course.
        for (float t = 0; t < seconds; t += kFrame) {
            rt.frame(kFrame);
            if (bomb->bombing) return true;
        }
        return false;
    }

    std::shared_ptr<const ObjectTemplate> bombTemplate;
};

TEST_F(BulletTest, BombIgnoresOtherLayersAndExplodesOnItsOwn) {
    Dummy* friendly = target("Friendly", {6, 0, 0}, kWallLayer);
    BulletBomb* first = fire(&friendly->transform());
    EXPECT_EQ(first->direction, Vec3(1, 0, 0));
    // One second at speed 20 covers 20 units, so the bomb has passed straight through the friendly
    // at 6.
    EXPECT_FALSE(untilExplosion(first, 1));
    EXPECT_TRUE(first->object().activeSelf());
    EXPECT_TRUE(first->renderer->enabled());
    EXPECT_TRUE(friendly->hits.empty());
    // Both go, so that neither can touch or be counted in the second half.
    rt.destroyImmediate(&friendly->object());
    rt.destroyImmediate(&first->object());

    Dummy* victim = target("Victim", {6, 0, 0});
    BulletBomb* bomb = fire(&victim->transform());
    ASSERT_TRUE(untilExplosion(bomb));
    EXPECT_TRUE(bomb->rig->isKinematic());
    EXPECT_TRUE(bomb->sphere->isTrigger());
    // Ten times the flight radius of 0.7: the same collider now marks the blast.
    EXPECT_EQ(bomb->sphere->radius(), 7);
    EXPECT_FALSE(bomb->renderer->enabled());
    EXPECT_TRUE(bomb->bombPS->activeSelf());
    const auto& played = rt.system<AudioSystem>().nullDevice()->played();
    // Exactly one sound also proves that the first bomb, which never exploded, stayed silent.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.3f);
    EXPECT_EQ(played[0].position, bomb->transform().position());
}

TEST_F(BulletTest, BlastDamagesWhatOfItsLayersEntersTheSphereInTheFirstMoment) {
    Dummy* victim = target("Victim", {6, 0, 0});
    Dummy* near = target("Near", {6, 0, 4});
    Dummy* twin = target("Twin", {3, 0, -3});
    twin->object().addComponent<SphereCollider>(0.3f, Vec3(0, 1, 0));  // a second part
    // The bomb goes off short of x = 6, so with a radius of 7 this one is out of reach.
    Dummy* far = target("Far", {20, 0, 0});
    Dummy* friendly = target("Friendly", {5, 0, 3}, kWallLayer);
    Dummy* late = target("Late", {40, 0, 0});

    BulletBomb* bomb = fire(&victim->transform(), 3);
    ASSERT_TRUE(untilExplosion(bomb));
    Vec3 blast = bomb->transform().position();
    rt.runFrames(6, kFrame);  // 0.375 s: the blast is over when the late one comes
    late->transform().setPosition({6, 0, -2});
    rt.runFrames(4, kFrame);

    // The direct hit and the blast together still count once for a single collider.
    EXPECT_EQ(victim->hits.size(), 1u);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(twin->hits.size(), 2u);  // once per collider
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(friendly->hits.empty());
    EXPECT_TRUE(late->hits.empty());
    EXPECT_FALSE(bomb->sphere->enabled());

    const Dummy::HitRecord& hit = near->hits[0];
    EXPECT_EQ(hit.damage, 3);
    EXPECT_EQ(hit.type, PersonDeadType::Bomb);
    // The point of the near one's sphere closest to the blast.
    Vec3 centre(6, 0, 4);
    EXPECT_NEAR(glm::distance(hit.position, centre + glm::normalize(blast - centre) * 0.5f), 0,
                1e-3f);
}

TEST_F(BulletTest, BombsGoBackToThePoolAfterTheirLifetime) {
    // Out of reach: two seconds at speed 20 cover only 40 units.
    Dummy* distant = target("Distant", {1000, 0, 0});
    BulletBomb* stray = fire(&distant->transform());
    // 1.875 s is 30 frames and the next 0.25 s four more, which brackets the lifetime of two
    // seconds from both sides.
    rt.runSeconds(1.875f, kFrame);
    EXPECT_TRUE(stray->object().activeSelf());
    rt.runSeconds(0.25f, kFrame);
    EXPECT_FALSE(stray->object().activeSelf());
    EXPECT_FALSE(stray->bombing);
    EXPECT_TRUE(pool->recycle["Bomb"].contains(&stray->object()));

    // An exploding one goes back two seconds after the blast, not after the launch.
    Dummy* victim = target("Victim", {6, 0, 0});
    BulletBomb* bomb = fire(&victim->transform());
    EXPECT_EQ(bomb, stray);  // the pooled one, reused
    ASSERT_TRUE(untilExplosion(bomb));
    // The bomb touches after about 4.8 units, roughly a quarter of a second. Counted from the
    // launch, two seconds would already be over here, so being active proves that the time
    // restarts at the blast.
    rt.runSeconds(1.875f, kFrame);
    EXPECT_TRUE(bomb->object().activeSelf());
    rt.runSeconds(0.25f, kFrame);
    EXPECT_FALSE(bomb->object().activeSelf());
}

TEST_F(BulletTest, AReturnedBombComesBackReadyToFly) {
    Dummy* victim = target("Victim", {6, 0, 0});
    BulletBomb* bomb = fire(&victim->transform());
    ASSERT_TRUE(untilExplosion(bomb));
    rt.runSeconds(2.5f, kFrame);
    ASSERT_FALSE(bomb->object().activeSelf());

    // Taken from the pool but not fired, so the values below are not the work of Fire.
    SceneObject* again = pool->Create(bombTemplate, nullptr, false, true);
    ASSERT_EQ(again, &bomb->object());
    EXPECT_FALSE(bomb->bombing);
    EXPECT_EQ(bomb->sphere->radius(), 0.7f);
    EXPECT_TRUE(bomb->sphere->enabled());
    EXPECT_FALSE(bomb->sphere->isTrigger());
    EXPECT_FALSE(bomb->rig->isKinematic());
    EXPECT_TRUE(bomb->renderer->enabled());
    EXPECT_FALSE(bomb->bombPS->activeSelf());
    EXPECT_FALSE(bomb->lockTarget);
    EXPECT_EQ(bomb->speed, 0);
    EXPECT_EQ(bomb->attack, 0);
}

TEST_F(BulletTest, ParticleBulletHurtsWhatItsParticleHitsAsBlood) {
    // collidesWith 256 is bit 8, the enemy layer; it is written out in the text and must follow
    // kEnemyLayer by hand. With an emission rate of 0, the one particle comes from Fire.
    auto spark = templateOf(R"({
        "name": "Spark",
        "components": [
            {"type": "ParticleSystem", "fields": {
                "main": {"loop": false, "playOnAwake": false, "duration": 0.1,
                         "simulationSpace": "World", "startLifetime": {"min": 2, "max": 2}},
                "emission": {"rateOverTime": 0}, "shape": {"kind": "Point"},
                "collision": {"enabled": true, "collidesWith": 256, "lifetimeLoss": 1}}},
            {"type": "BulletParticleSystem", "fields": {"particleSystem": "/"}}]})",
                            "spark");
    Dummy* victim = target("Victim", {5, 0, 0});
    SceneObject* o = pool->Create(spark, nullptr, false, true);
    o->setActive(false);
    // Facing right points the particle along +x, straight at the victim.
    o->transform().setPositionAndRotation(Vec3(0), lookRotation(kRight));
    auto* bullet = o->getComponent<Tamsel::BulletParticleSystem>();
    // An empty mask and no target are enough here, since the collision settings of the particle
    // system decide what is hit.
    bullet->Fire(0, nullptr, 4, 25, PersonDeadType::Ice);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(bullet->particleSystem->particleCount(), 1);
    rt.runSeconds(0.5f, kFrame);

    ASSERT_EQ(victim->hits.size(), 1u);
    EXPECT_EQ(victim->hits[0].damage, 4);
    // Fired as Ice but reported as Blood: this bullet does not pass its type on.
    EXPECT_EQ(victim->hits[0].type, PersonDeadType::Blood);
    // The near side of the victim's sphere, 5 - 0.5.
    EXPECT_NEAR(victim->hits[0].position.x, 4.5f, 1e-3f);
    ASSERT_EQ(bullet->collisionEvents.size(), 1u);
}

}  // namespace
}  // namespace combat_test
