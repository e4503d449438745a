/*
 * Builds a stick figure and runs it from its walk to its removal. The root carries the capsule and
 * a frozen body, and the head, arms and legs are jointed to the torso. While alive_ holds,
 * onUpdate walks the root toward the goal and Hit takes health away. The hit that empties it calls
 * Die, which clears alive_, lets the limbs go, announces the death, starts the effect and
 * schedules the removal.
 */
#include "examples/combat/showcase_target.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joints/character_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/combat/particle_system_manager.h"
#include "toolkit/combat/rogdoll_toggle.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

namespace {

constexpr float kDeathPush = 4;  // how hard a dying figure is thrown from the hit

// One limb: a scaled primitive with a body, jointed to `parent` at `joint` (in the limb's
// own unit space) when a parent is given.
engine::RigidBody* limb(engine::Runtime& rt, engine::Transform& root, const char* name,
                        engine::PrimitiveType shape, const engine::Vec3& at,
                        const engine::Vec3& size, float mass, engine::MaterialRef material,
                        engine::RigidBody* parent = nullptr, const engine::Vec3& joint = {}) {
    engine::SceneObject* o = rt.createObject(name, &root);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    engine::addPrimitiveRenderer(*o, shape, std::move(material));
    // Collider sizes are in the limb's unit space and grow with its scale: the unit box on the
    // torso becomes 0.5 by 0.7 by 0.3, the same as its visible shape.
    if (shape == engine::PrimitiveType::Sphere) {
        o->addComponent<engine::SphereCollider>(0.5f);
    } else {
        o->addComponent<engine::BoxCollider>(engine::Vec3(1));
    }
    auto* body = o->addComponent<engine::RigidBody>();
    body->setMass(mass);
    if (parent) {
        auto* j = o->addComponent<engine::CharacterJoint>();
        j->setConnectedBody(parent);
        // The anchor is in unit space too. A leg's (0, 0.5, 0) is its top end, at 0.4 + 0.5 * 0.8
        // = 0.8, which meets the underside of the torso at 1.15 - 0.35 = 0.8.
        j->setAnchor(joint);
    }
    return body;
}

}  // namespace

// Falls back to the root when no chest is set or it has been destroyed, so callers get a transform
// either way.
engine::Transform* ShowcaseTarget::LockTarget() {
    engine::Transform* c = chest.get();
    return c ? c : &transform();
}

// Hits on a corpse are ignored, so Die runs once per figure. With the default health of 2, two
// hits of 1 kill.
void ShowcaseTarget::Hit(float damage, const engine::Vec3& position, PersonDeadType type) {
    if (!alive_) return;
    health -= damage;
    if (health <= 0) Die(position, type);
}

void ShowcaseTarget::onUpdate() {
    if (!alive_) return;
    engine::Vec3 to = goal - transform().position();
    // Height is dropped so the figure walks level and stays upright whatever the height of its
    // goal.
    to.y = 0;
    float distance = glm::length(to);
    // With a stopDistance of zero or more this also catches a distance of 0, which the division
    // below could not take.
    if (distance <= stopDistance) return;
    engine::Vec3 heading = to / distance;
    transform().setRotation(engine::lookRotation(heading));
    // The last step is cut short at the stopping ring: 3.01 away with a stop at 3, it moves 0.01
    // rather than the 0.024 of a 16 ms frame.
    float step = std::min(walkSpeed * time().deltaTime, distance - stopDistance);
    transform().translate(heading * step, true);
}

void ShowcaseTarget::Die(const engine::Vec3& from, PersonDeadType type) {
    // Cleared first, so anything reacting to the death below already sees Alive() as false. The
    // spawner counts by it too, and frees the place while the corpse still lies there.
    alive_ = false;
    if (auto* toggle = getComponent<RogdollToggle>()) {
        toggle->Toggle(true);
        // Thrown from the hit; the root itself stays where it stood.
        for (auto& h : toggle->_rigs) {
            engine::RigidBody* b = h.get();
            if (!b || &b->object() == &object()) continue;
            engine::Vec3 away = b->transform().position() - from;
            // Each limb gets at least 0.5 of lift: one lying 0.3 below the hit gets max(-0.3, 0) +
            // 0.5 = 0.5. The vector therefore cannot be zero when it is normalized.
            away.y = std::max(away.y, 0.0f) + 0.5f;
            b->setVelocity(glm::normalize(away) * kDeathPush);
        }
    }
    EventManager::EnemyDeath.raise(&transform());
    ParticleSystemManager::Instance()->SetTrigger(type, LockTarget()->position());

    // The delayed call holds a handle instead of a pointer, because the figure may be destroyed by
    // other means before corpseTime has passed.
    engine::Handle<engine::SceneObject> corpse(&object());
    CommonTamsel::Invoke(corpseTime, [corpse] {
        if (engine::SceneObject* o = corpse.get()) o->runtime().destroy(o);
    });
}

ShowcaseTarget* buildShowcaseTarget(engine::Runtime& rt, const engine::Vec3& position, int layer) {
    using engine::PrimitiveType;
    using engine::Vec3;
    // Both materials are made anew for each figure and shared among its limbs, so recolouring one
    // figure leaves the others alone.
    auto skin = std::make_shared<engine::Material>("Target", engine::ShaderKind::Lit,
                                                   engine::Color(0.85f, 0.35f, 0.25f, 1));
    auto head = std::make_shared<engine::Material>("TargetHead", engine::ShaderKind::Lit,
                                                   engine::Color(0.95f, 0.8f, 0.65f, 1));

    engine::SceneObject* root = rt.createObject("Target");
    root->setLayer(layer);
    root->transform().setPosition(position);
    // The root stands for the living figure: what guns see and bombs hit. It stays put
    // (every axis frozen) when the limbs go limp.
    root->addComponent<engine::CapsuleCollider>(0.35f, 1.8f, 1, Vec3(0, 0.9f, 0));
    auto* rootBody = root->addComponent<engine::RigidBody>();
    rootBody->setConstraints(engine::RigidBodyConstraints::FreezeAll);

    engine::Transform& t = root->transform();
    engine::RigidBody* torso =
        limb(rt, t, "Torso", PrimitiveType::Box, {0, 1.15f, 0}, {0.5f, 0.7f, 0.3f}, 3, skin);
    limb(rt, t, "Head", PrimitiveType::Sphere, {0, 1.7f, 0}, Vec3(0.36f), 1, head, torso,
         {0, -0.5f, 0});
    for (float side : {-1.0f, 1.0f}) {
        limb(rt, t, side < 0 ? "LegL" : "LegR", PrimitiveType::Box, {0.13f * side, 0.4f, 0},
             {0.18f, 0.8f, 0.18f}, 1.5f, skin, torso, {0, 0.5f, 0});
        limb(rt, t, side < 0 ? "ArmL" : "ArmR", PrimitiveType::Box, {0.36f * side, 1.2f, 0},
             {0.14f, 0.6f, 0.14f}, 0.8f, skin, torso, {0, 0.5f, 0});
    }
    root->addComponent<RogdollToggle>();
    auto* target = root->addComponent<ShowcaseTarget>();
    // Guns aim at the torso rather than the root at floor level, and Die places its effect there
    // as well.
    target->chest = &torso->transform();
    return target;
}

}  // namespace Tamsel
