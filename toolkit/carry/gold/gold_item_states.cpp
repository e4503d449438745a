/*
 * Moves a gold piece from the ground into a bag and keeps it there. A loose piece asks the nearest
 * carrier to take it, which is expected to lead to GoldItem::Put and the flight to its cell. On
 * landing, a piece with none below it settles in InPag, while others wait in FollowTop for the one
 * below. The states share the piece's fields: animating marks motion that InPag must not disturb,
 * and inBouncing tells the piece above that this one has not settled yet.
 */
#include "toolkit/carry/gold/gold_item_states.h"

#include <algorithm>
#include <span>

#include "engine/physics/physics.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/carry/gold/gold_jobs.h"
#include "toolkit/jobs/do_job.h"

namespace Tamsel {

TAMSEL_REGISTER_TOOLKIT_STATE(GoldItemTypeGround, "Tamsel.GoldItemTypeGround");
TAMSEL_REGISTER_TOOLKIT_STATE(GoldItemTypeFlyToTop, "Tamsel.GoldItemTypeFlyToTop");
TAMSEL_REGISTER_TOOLKIT_STATE(GoldItemTypeFollowTop, "Tamsel.GoldItemTypeFollowTop");
TAMSEL_REGISTER_TOOLKIT_STATE(GoldItemTypeInPag, "Tamsel.GoldItemTypeInPag");

namespace {
constexpr float kReach = 2;
// Distance is taken to the object's position, not to the collider's surface, so a large object
// within reach can still be this far away or farther and is then passed over.
constexpr float kNeverNearest = 10;
constexpr float kSettleTurn = 0.15f;
constexpr float kBagSmooth = 30;
constexpr float kMovingSpeed = 0.1f;
const engine::Quat kNoTurn{1, 0, 0, 0};

float frameTime(const GoldItem& piece) {
    return piece.time().deltaTime;
}
}  // namespace

// ---------------------------------------------------------------- Ground

void GoldItemTypeGround::StateEnter(engine::Component* owner) {
    GoldItemState::StateEnter(owner);
    // A settle or bounce tween left running would keep moving a piece that physics now drives.
    engine::killTweens(*transform);
    Self->holder.reset();
    Self->Hold(false);
    Self->owner.reset();
    Self->animating = Self->IsSmooth = Self->Grounded = false;
    Self->Smooth = 10;
    transform->setParent(Self->oldParent.get(), true);
    if (engine::RigidBody* b = Self->rig.get()) b->setKinematic(false);
}

void GoldItemTypeGround::StateUpdate(engine::Component*) {
    // The buffer size is the search limit: at most maxColliders are compared, and a negative value
    // counts as 0.
    found_.resize(static_cast<size_t>(std::max(maxColliders, 0)));
    const engine::Vec3 here = transform->position();
    const int n = engine::physics::overlapSphere(Self->runtime(), here, kReach, std::span(found_),
                                                 Self->layer);
    // The nearest carrier wins; ties keep the first found.
    engine::Transform* nearest = nullptr;
    float best = kNeverNearest;
    for (int i = 0; i < n; ++i) {
        engine::Transform& t = found_[static_cast<size_t>(i)]->transform();
        const float d = glm::distance(t.position(), here);
        if (d < best) {
            best = d;
            nearest = &t;
        }
    }
    if (!nearest) return;
    auto* carrier = nearest->object().getComponent<IGoldBagHolder>();
    // Only the nearest object is asked. If it is no carrier or cannot take more, the piece stays
    // loose and tries again on the next update.
    if (carrier && carrier->CanPut()) carrier->PutToBag(&Self->object());
}

// ---------------------------------------------------------------- FlyToTop

void GoldItemTypeFlyToTop::StateEnter(engine::Component* owner) {
    GoldItemState::StateEnter(owner);
    speed = 7;
    Self->animating = true;
    Self->inBouncing = true;
    Self->Hold(true);
    transform->setLocalEulerAngles({0, 0, transform->localEulerAngles().z});
}

void GoldItemTypeFlyToTop::StateUpdate(engine::Component*) {
    if (!Self->animating) return;
    engine::Transform* bag = Self->owner.get();
    if (!bag) {
        Self->Drop();
        return;
    }
    // Worked out anew each frame so that the piece follows a moving bag. A size.y of 0.2 and a
    // myId of (0, 3, 0) put the target 0.6 above the bag's position.
    const engine::Vec3 target = bag->position() + Self->Home();
    job.localPosition = false;
    job.old = transform->position();
    job.to = target;
    job.localRotation = true;
    job.oldA = transform->eulerAngles();
    job.toA = bag->eulerAngles();
    job.time = frameTime(*Self);
    job.smooth = speed;
    job.rotateSmooth = rotateSpeed;
    DoJob::Run(job, *transform);
    // The first update of a flight uses 7 and the tenth 16, so StateEnter has to reset the speed
    // or a later flight would start too fast.
    speed += 1;
    if (glm::distance(transform->position(), target) <= Self->size.z) LockToBag();
}

void GoldItemTypeFlyToTop::LockToBag() {
    GoldItem* piece = Self;
    engine::Transform* bag = piece->owner.get();
    // With no piece below there is nothing to wait for, so the piece settles at once. The work
    // goes on through the copied pointer because the switch ends this state.
    piece->CurrentState(piece->lastFollow ? GoldItemType::FollowTop : GoldItemType::InPag);
    piece->animating = false;
    // FollowTop copies the local x and z of the piece below, which lines the two up only if both
    // hang under the same bag.
    piece->transform().setParent(bag, true);
    if (IGoldItemOnBag* onBag = piece->holder.get()) onBag->InBag(&piece->transform());
}

void GoldItemTypeFlyToTop::StateExit(engine::Component* owner) {
    if (Self) Self->inBouncing = false;
    GoldItemState::StateExit(owner);
}

// ---------------------------------------------------------------- FollowTop

void GoldItemTypeFollowTop::StateEnter(engine::Component* owner) {
    GoldItemState::StateEnter(owner);
    engine::Transform* below = Self->lastFollow.get();
    last = below ? below->object().getComponent<GoldItem>() : nullptr;
    // Makes the piece above wait: it settles only once this one is in InPag with inBouncing false,
    // so a stack settles from the bottom up.
    Self->inBouncing = true;
    engine::tweenLocalRotation(*transform, kNoTurn, kSettleTurn);
}

void GoldItemTypeFollowTop::StateUpdate(engine::Component*) {
    GoldItem* below = last.get();
    engine::Transform* follow = Self->lastFollow.get();
    // A piece below that is gone can no longer settle; settle on our own.
    if (!below || !follow || (below->CurrentState() == GoldItemType::InPag && !below->inBouncing)) {
        Self->CurrentState(GoldItemType::InPag);
        return;
    }
    const engine::Vec3 on = follow->localPosition();
    transform->setLocalPosition({on.x, transform->localPosition().y, on.z});
}

void GoldItemTypeFollowTop::StateExit(engine::Component* owner) {
    if (Self) Self->inBouncing = false;
    GoldItemState::StateExit(owner);
}

// ---------------------------------------------------------------- InPag

void GoldItemTypeInPag::StateEnter(engine::Component* owner) {
    GoldItemState::StateEnter(owner);
    first = false;
    Self->animating = false;
    if (engine::Transform* bag = Self->owner.get()) {
        transform->setParent(bag, true);
        transform->setLocalPosition(Self->Home());
    }
    // Ends a turn that FollowTop may have started. It must come before the new tween, which would
    // otherwise be killed too.
    engine::killTweens(*transform);
    engine::tweenLocalRotation(*transform, kNoTurn, kSettleTurn);
}

void GoldItemTypeInPag::StateUpdate(engine::Component*) {
    engine::RigidBody* b = Self->rig.get();
    if (b && !b->isKinematic()) Self->CheckGrounded();
    IGoldItemOnBag* bag = Self->holder.get();
    if (Self->animating || !Self->owner || !bag) return;
    const engine::Vec3 home = Self->Home();
    const float smooth = Self->IsSmooth ? Self->Smooth : kBagSmooth;
    const float dt = frameTime(*Self);
    if (bag->GetSpeed() > kMovingSpeed && Self->IsSmooth) {
        MoveInBag(home, smooth, dt);
    } else if (Self->bounceAni) {
        if (!Self->inBouncing) DoBounceBack(home);
    } else {
        // Only z is eased, since the sway moved the piece along it; x and y are set straight to
        // the cell.
        const float z = DoJob::Lerp(transform->localPosition().z, home.z, smooth, dt);
        transform->setLocalPosition({home.x, home.y, z});
    }
}

void GoldItemTypeInPag::MoveInBag(const engine::Vec3& home, float smooth, float dt) {
    // A running bounce would fight the positions written below. The flag is cleared here because a
    // killed bounce cannot be relied on to do it.
    if (Self->inBouncing) engine::killTweens(*transform);
    Self->inBouncing = false;
    const float count = static_cast<float>(Self->goldCount);
    const float strength = std::min(
        Self->curve.evaluate(CountCurve(count, static_cast<float>(Self->moreThen), dt)), 1.0f);
    const float profile =
        Self->curve.evaluate(CountCurve(static_cast<float>(Self->myIndex), count, dt));
    // With size.z 0.5, strength 1 and profile 0.6 the piece is drawn towards local z -0.3, and
    // with rotationX 20 it leans towards -12.
    const float depth = -Self->size.z * strength * profile;
    if (Self->rotationX > 0) {
        DoJob::MoveEulerAngles(*transform, {-Self->rotationX * strength * profile, 0, 0}, smooth,
                               true);
    }
    const engine::Vec3 local = transform->localPosition();
    const float z = DoJob::Lerp(local.z, depth, smooth, dt);
    DoJob::DoPosition(*transform, local, {home.x, home.y, z}, smooth, dt, true);
    first = true;
}

void GoldItemTypeInPag::DoBounceBack(const engine::Vec3& home) {
    // Only a piece that has swayed springs back, and once per stop: MoveInBag sets first and this
    // method clears it.
    if (!first) return;
    Self->inBouncing = true;
    first = false;
    engine::killTweens(*transform);
    engine::tweenLocalRotation(*transform, kNoTurn, 0.4f);
    // The piece may be gone before the 0.8 s are over, so the callback goes through a handle and
    // not through Self.
    engine::Handle<GoldItem> piece(Self);
    engine::TweenHandle back =
        engine::tweenLocalPosition(*transform, home, 0.8f).onComplete([piece] {
            if (GoldItem* p = piece.get()) p->inBouncing = false;
        });
    // A bag without an editor curve springs back with the default ease.
    if (!Self->bounce.empty()) back.setEase(Self->bounce);
}

}  // namespace Tamsel
