/*
 * Takes a gold piece through its life: readied from the pool, put in a bag, dropped, or flown to a
 * target and pooled again. The methods fill shared fields such as owner, myId and animating and
 * switch the state, while the states do most of the frame-by-frame motion. The manager is told
 * after a switch, because it is sent the current type.
 */
#include "toolkit/carry/gold/gold_item.h"

#include "engine/assets/registrar.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/tween/curve_field.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/carry/queue_stuff_extensions.h"
#include "toolkit/core/world_extensions.h"
#include "toolkit/jobs/do_job.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<GoldItem>("GoldItem")
                               .field("layer", &GoldItem::layer)
                               .field("bounceAni", &GoldItem::bounceAni)
                               .field("bounce", &GoldItem::bounce)
                               .field("curve", &GoldItem::curve)
                               .field("myCollider", &GoldItem::myCollider)
                               .field("rig", &GoldItem::rig)
                               .field("size", &GoldItem::size)
                               .field("rotationX", &GoldItem::rotationX)
                               .field("moreThen", &GoldItem::moreThen)
                               .field("GroundedOffset", &GoldItem::GroundedOffset)
                               .field("GroundedRadius", &GoldItem::GroundedRadius)
                               .field("GroundLayers", &GoldItem::GroundLayers)
                               .field("trigger", &GoldItem::trigger);

// The piece falls at this rate whatever the world's gravity.
constexpr float kFallAcceleration = 30;
constexpr float kSpendFlight = 0.25f;
constexpr float kThrowUpSpeed = 15;
}  // namespace

void GoldItem::SetDefault() {
    myCollider.clear();
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>(true)) {
        // Triggers are left out so that Hold, which switches the colliders in this list, leaves
        // them as they are.
        if (!c->isTrigger()) myCollider.emplace_back(c);
    }
    rig = getComponent<engine::RigidBody>();
}

void GoldItem::onStart() {
    SingletonState<GoldItemType, GoldItemState>::onStart();
    oldParent = transform().parent();
}

void GoldItem::onPhysicsStep() {
    engine::RigidBody* b = body();
    if (Grounded || !b || b->isKinematic() || b->isSleeping() || !b->useGravity()) return;
    const engine::Vec3 gravity = engine::physics::world(runtime()).gravity();
    // World gravity still acts on the body, so only the difference is added: with gravity at -9.81
    // this adds -20.19, which sums to -30.
    b->addForce(engine::Vec3(0, -kFallAcceleration, 0) - gravity, engine::ForceMode::Acceleration);
}

void GoldItem::Put(engine::Transform* bag, engine::Transform* last) {
    // A piece that already has an owner, or has no cell id, is left as it is. The fields below are
    // filled before the switch because the flight steers by owner and myId, and the landing reads
    // lastFollow and holder.
    if (owner) return;
    auto id = QueueStuffExtensions::GetQueueStuffId(object());
    if (!id) return;
    myId = *id;
    lastFollow = last;
    owner = bag;
    holder = InterfaceRef<IGoldItemOnBag>::On(bag ? &bag->object() : nullptr);
    CurrentState(GoldItemType::FlyToTop);
    NotifyManager();
}

void GoldItem::Drop() {
    CurrentState(GoldItemType::Ground);
    NotifyManager();
}

void GoldItem::Spend(engine::Transform* target) {
    CurrentState(GoldItemType::InPag);
    Hold(true);
    // Set after the switch, since entering InPag clears animating and kills running tweens. While
    // it is true, InPag leaves the position alone and does not pull the piece back to its cell.
    animating = true;
    engine::Handle<GoldItem> self(this);
    // The target's position is read once, so a target that moves on is not chased. Without a
    // target the piece stays where it is for the flight time and then still goes to the pool.
    const engine::Vec3 to = target ? target->position() : transform().position();
    engine::tweenPosition(transform(), to, kSpendFlight).onComplete([self] {
        GoldItem* piece = self.get();
        if (!piece) return;
        // The old cell id is removed before the piece is pooled, so its next use does not start
        // with it.
        QueueStuffExtensions::ClearQueueStuffId(piece->object());
        if (DictPool* pool = DictPool::Require("GoldItem.Spend")) pool->Destroy(&piece->object());
        piece->animating = false;
    });
    NotifyManager();
}

void GoldItem::SmoothSet(bool use, float, int index, int total) {
    IsSmooth = use;
    myIndex = index;
    goldCount = total;
}

void GoldItem::ThrowGold(bool force) {
    Grounded = false;
    if (!force) return;
    animating = true;
    if (engine::RigidBody* b = body()) {
        // From rest and without drag, 15 up against a fall of 30 peaks after 0.5 s, at 15 * 15 /
        // (2 * 30) = 3.75 units.
        b->addForce({0, kThrowUpSpeed, 0}, engine::ForceMode::VelocityChange);
    }
    const engine::Vec3 spin{engine::Random::range(120.0f, 360.0f), 0,
                            engine::Random::range(120.0f, 360.0f)};
    engine::Handle<GoldItem> self(this);
    engine::tweenRotation(transform(), spin, 1).onComplete([self] {
        if (GoldItem* piece = self.get()) piece->animating = false;
    });
}

void GoldItem::OnObjectUsing() {
    // Put ignores a piece that has an owner, so a reused piece must lose its last one here.
    owner.reset();
    Hold(false);
    animating = false;
    IsSmooth = false;
    Smooth = 5;
    if (engine::RigidBody* b = body()) b->setKinematic(false);
    CurrentState(GoldItemType::Ground);
}

void GoldItem::OnObjectRecycle() {
    transform().setParent(oldParent.get());
    if (auto* manager = trigger ? trigger->object().getComponent<IGoldManager>() : nullptr) {
        manager->Recycle(&transform());
    }
}

// Holding switches off the listed colliders and gravity and makes the body kinematic, so the
// transform can be moved without physics working against it; letting go reverses this. Without a
// body only the colliders change.
void GoldItem::Hold(bool hold) {
    for (const auto& c : myCollider) {
        if (engine::Collider* collider = c.get()) collider->setEnabled(!hold);
    }
    engine::RigidBody* b = body();
    if (!b) return;
    TamselExtensions::Freeze(*b, true);
    b->setKinematic(hold);
    b->setUseGravity(!hold);
}

void GoldItem::NotifyManager() {
    if (auto* manager = trigger ? trigger->object().getComponent<IGoldManager>() : nullptr) {
        manager->ChangeType(&transform(), CurrentState());
    }
}

void GoldItem::CheckGrounded() {
    engine::Runtime& rt = runtime();
    Grounded =
        DoJob::CheckSphere(transform().position(), GroundedOffset, GroundedRadius, GroundLayers,
                           [&rt](const engine::Vec3& centre, float radius, engine::LayerMask mask) {
                               return engine::physics::checkSphere(rt, centre, radius, mask,
                                                                   engine::QueryTriggers::Ignore);
                           });
}

}  // namespace Tamsel
