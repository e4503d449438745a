/*
 * Checks how ParticleSystemManager shows an effect for a kind of death and reuses its instances
 * through the recycle pool. The tests build effect templates from JSON, hand them to a manager
 * before its start runs, call SetTrigger, then count scene objects by name and pooled ones in
 * pool->recycle. An effect returns to the pool through its ParticleSystemDestroyListener, so
 * templates with and without that component give opposite reuse results.
 */
#include "engine/assets/registrar.h"
#include "tests/toolkit/combat/combat_fixture.h"
#include "toolkit/combat/particle_system_destroy_listener.h"
#include "toolkit/combat/particle_system_manager.h"
#include "toolkit/combat/particle_trigger.h"

namespace combat_test {
namespace {

using Tamsel::ParticleSystemManager;

// An effect's own trigger: plays the system on its object and counts the calls.
class PlayEffect : public Component, public Tamsel::IParticleTrigger {
  public:
    // Counted per instance, so a value of 1 shows that the manager triggered the very copy it
    // placed.
    int triggered = 0;
    void TriggerParticle() override {
        ++triggered;
        getComponent<ParticleSystem>()->play();
    }
};
// The name must match the "type" in the template JSON below.
const auto kPlayEffect = Registrar<PlayEffect>("TestPlayEffect");

class DeathEffectTest : public CombatTest {
  protected:
    // An effect of a short burst that returns to the pool when it has played.
    std::shared_ptr<const ObjectTemplate> effect(const std::string& name) {
        // With playOnAwake off, the burst waits for PlayEffect to start it. Five particles born at
        // time 0 live 0.3 s, so the effect is over well within the one second the pool test runs.
        return templateOf(R"({"name": ")" + name + R"(", "components": [
            {"type": "ParticleSystem", "fields": {
                "main": {"loop": false, "playOnAwake": false, "duration": 0.1,
                         "startLifetime": {"min": 0.3, "max": 0.3}},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 5}]}}},
            {"type": "ParticleSystemDestroyListener", "fields": {"ps": "/"}},
            {"type": "TestPlayEffect"}]})",
                          name);
    }
    ParticleSystemManager* manager(
        std::vector<Tamsel::ParticlePersonDeadItem<PersonDeadType>> items) {
        // The items go in after addComponent but before a frame or flushStarts, because prewarming
        // happens in the start and reads them there.
        auto* m = rt.createObject("ParticleSystemManager")->addComponent<ParticleSystemManager>();
        m->PSPersonDeadItems = std::move(items);
        return m;
    }
    std::vector<SceneObject*> instances(const std::string& name) {
        std::vector<SceneObject*> out;
        for (auto& o : rt.activeScene().objects()) {
            // Inactive objects are counted too, so instances waiting in the pool are included.
            if (o && !o->isDestroyed() && o->name() == name) out.push_back(o.get());
        }
        return out;
    }
};

TEST_F(DeathEffectTest, TheFirstEntryOfAKindServesIt) {
    ParticleSystemManager* m = manager({{PersonDeadType::Blood, effect("BloodA")},
                                        {PersonDeadType::Blood, effect("BloodB")},
                                        {PersonDeadType::Burn, effect("Flame")}});
    rt.frame(kFrame);
    // The last argument is a rotation in Euler degrees; the yaw of 90 is read back below.
    m->SetTrigger(PersonDeadType::Blood, {1, 2, 3}, Vec3(0, 90, 0));
    ASSERT_EQ(instances("BloodA").size(), 1u);
    EXPECT_TRUE(instances("BloodB").empty());
    SceneObject* shown = instances("BloodA")[0];
    EXPECT_EQ(shown->transform().parent(), &m->transform());
    EXPECT_NEAR(glm::distance(shown->transform().position(), Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(shown->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(shown->getComponent<PlayEffect>()->triggered, 1);

    // A kind without an entry plays nothing, quietly.
    cap->clear();
    // The count is taken just before the call, so a single extra object would show.
    size_t objects = rt.activeScene().liveObjectCount();
    m->SetTrigger(PersonDeadType::Ice, {0, 0, 0});
    EXPECT_EQ(rt.activeScene().liveObjectCount(), objects);
    EXPECT_TRUE(cap->lines().empty());
}

TEST_F(DeathEffectTest, PrewarmedKindMakesOneNewInstanceForElevenQuickCalls) {
    // The last two values ask for prewarming and for ten instances.
    ParticleSystemManager* m = manager({{PersonDeadType::Blood, effect("Blood"), true, 10}});
    rt.flushStarts();  // the starts come before the first frame's updates
    EXPECT_EQ(pool->recycle["Blood"].size(), 10u);
    for (SceneObject* o : instances("Blood")) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform().parent(), &m->transform());
    }

    // No frame runs between the calls, so no effect can finish and return: ten come from the pool
    // and the eleventh has to be created.
    for (int i = 0; i < 11; ++i) m->SetTrigger(PersonDeadType::Blood, {float(i), 0, 0});
    EXPECT_EQ(instances("Blood").size(), 11u);
    EXPECT_EQ(pool->recycle["Blood"].size(), 0u);

    // Once played, every effect hands itself back, and the next calls reuse them.
    rt.runSeconds(1, kFrame);
    EXPECT_EQ(pool->recycle["Blood"].size(), 11u);
    for (int i = 0; i < 11; ++i) m->SetTrigger(PersonDeadType::Blood, {0, 0, 0});
    // The total stays at 11, so the second round took its instances from the pool and created
    // none.
    EXPECT_EQ(instances("Blood").size(), 11u);
}

TEST_F(DeathEffectTest, AnEffectWithoutTheListenerIsNeverReused) {
    auto plain = templateOf(R"({"name": "Smoke", "components": [
        {"type": "ParticleSystem", "fields": {"main": {"loop": false, "duration": 0.1,
            "startLifetime": {"min": 0.2, "max": 0.2}}}}]})",
                            "smoke");
    ParticleSystemManager* m = manager({{PersonDeadType::Burn, plain}});
    rt.frame(kFrame);
    m->SetTrigger(PersonDeadType::Burn, {0, 0, 0});
    rt.runSeconds(1, kFrame);
    m->SetTrigger(PersonDeadType::Burn, {0, 0, 0});
    // The first instance has long finished but was not handed back, so the second call had to make
    // another.
    EXPECT_EQ(instances("Smoke").size(), 2u);
}

}  // namespace
}  // namespace combat_test
