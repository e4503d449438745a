#include "engine/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/component_hooks.h"
#include "engine/core/scene.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/object_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Bullet keeps points a little apart from the surface in a manifold; solid contacts count
// them as touching, triggers count only real overlap.
constexpr float kSolidTouchDistance = 0.02f;

bool pointTouches(const btManifoldPoint& p, bool trigger) {
    return trigger ? p.getDistance() < 0.0f : p.getDistance() < kSolidTouchDistance;
}

bool pairLess(uint64_t lo1, uint64_t hi1, uint64_t lo2, uint64_t hi2) {
    return lo1 != lo2 ? lo1 < lo2 : hi1 < hi2;
}

}  // namespace

Vec3 ContactTracker::approachVelocity(const Collider& c) {
    const RigidBody* b = c.attachedRigidBody();
    if (!b) return Vec3(0);
    return b->isKinematic() ? b->velocity() : b->stepStartVelocity_;
}

// ---------------------------------------------------------------- collecting

void ContactTracker::collect(btOverlappingPairCache& pairs, bool anythingAwake) {
    // A listener that joined reads every listened pair once, asleep or not: a pair already
    // touching gets its enter even when nothing wakes it.
    const bool everyListened = listenersJoined_;
    listenersJoined_ = false;
    if (!anythingAwake && !everyListened) {
        // Everything asleep or static: Bullet changed nothing, nothing to tell. (Stays are
        // only queued by the next collect that finds something awake.)
        events_.clear();
        return;
    }
    // Touching collider pairs of this step, one entry per manifold, in pair order. Pairs
    // nobody listens to, and pairs with nothing awake, are skipped here on the marks of
    // their two objects, without reading their manifolds: Bullet left the sleeping ones as
    // they were, and so do we below.
    touches_.clear();
    btBroadphasePairArray& overlapping = pairs.getOverlappingPairArray();
    for (int i = 0; i < overlapping.size(); ++i) {
        const btBroadphasePair& pair = overlapping[i];
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!marked(*o0) && !marked(*o1)) continue;
        if ((!everyListened && !o0->isActive() && !o1->isActive()) || !pair.m_algorithm) continue;
        manifolds_.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds_);
        for (int k = 0; k < manifolds_.size(); ++k) addTouch(*manifolds_[k]);
    }
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& x, const Touch& y) { return pairLess(x.lo, x.hi, y.lo, y.hi); });

    // One pair per collider pair, with the contact points of all its manifolds.
    next_.clear();
    points_.clear();
    for (const Touch& t : touches_) {
        if (next_.empty() || next_.back().lo != t.lo || next_.back().hi != t.hi) {
            Pair p;
            p.lo = t.lo;
            p.hi = t.hi;
            p.a = t.a;
            p.b = t.b;
            p.trigger = t.a->isTrigger() || t.b->isTrigger();
            // Read while asleep: it stays touching without stays, as pairs asleep do.
            p.dormant = everyListened && dormant(p);
            p.contactBegin = static_cast<uint32_t>(points_.size());
            if (!p.trigger) p.relativeVelocity = approachVelocity(*t.b) - approachVelocity(*t.a);
            next_.push_back(p);
        }
        if (!next_.back().trigger) addContacts(next_.back(), t);
    }

    // Differences with the previous step, exits first; a previous pair with nothing awake
    // lives on, touching, without stay notifications (as sleeping bodies do).
    events_.clear();
    merged_.clear();
    size_t i = 0, j = 0;
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && pairLess(current_[i].lo, current_[i].hi,
                                                                  next_[j].lo, next_[j].hi))) {
            Pair& p = current_[i++];
            if (dormant(p)) {
                p.dormant = true;
                merged_.push_back(p);
            } else if (p.announced) {
                events_.push_back({Kind::Exit, p});
            }
        } else if (i == current_.size() ||
                   pairLess(next_[j].lo, next_[j].hi, current_[i].lo, current_[i].hi)) {
            merged_.push_back(next_[j++]);
        } else {
            // The same pair; if one collider became a trigger (or stopped being one), the old
            // kind of touch ends and the new one begins.
            if (next_[j].trigger == current_[i].trigger) {
                next_[j].announced = current_[i].announced;
            } else if (current_[i].announced) {
                events_.push_back({Kind::Exit, current_[i]});
            }
            merged_.push_back(next_[j]);
            ++i;
            ++j;
        }
    }
    for (const Pair& p : merged_) {
        if (!p.announced) events_.push_back({Kind::Enter, p});
    }
    for (const Pair& p : merged_) {
        if (p.announced && !p.dormant) events_.push_back({Kind::Stay, p});
    }
    current_.swap(merged_);
}

void ContactTracker::addTouch(const btPersistentManifold& m) {
    const int n = m.getNumContacts();
    if (n == 0) return;
    const btManifoldPoint& first = m.getContactPoint(0);
    Collider* c0 = world_.colliderOf(m.getBody0(), first.m_index0);
    Collider* c1 = world_.colliderOf(m.getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || !world_.mayTouch(*c0, *c1)) return;
    // Nobody to tell on either side (boxes on a floor, limbs on each other): the pair is
    // neither sorted nor remembered.
    if (!listened(*c0) && !listened(*c1)) return;
    const bool trigger = c0->isTrigger() || c1->isTrigger();
    bool touching = false;
    for (int j = 0; j < n && !touching; ++j) touching = pointTouches(m.getContactPoint(j), trigger);
    if (!touching) return;
    const bool aIsBody0 = c0->serial() < c1->serial();
    Collider* a = aIsBody0 ? c0 : c1;
    Collider* b = aIsBody0 ? c1 : c0;
    touches_.push_back({a->serial(), b->serial(), a, b, &m, aIsBody0});
}

bool ContactTracker::listened(Collider& c) {
    // A destroyed component stays in its object's list until the end of the frame, deaf.
    auto anyLive = [](const std::vector<Component*>& list) {
        return std::any_of(list.begin(), list.end(),
                           [](const Component* x) { return !x->isDestroyed(); });
    };
    if (anyLive(c.ownListeners_.of(c.object()))) return true;
    const RigidBody* body = c.body_;
    return body && &body->object() != &c.object() && anyLive(c.bodyListeners_.of(body->object()));
}

// ---------------------------------------------------------------- listener marks

bool ContactTracker::marked(const btCollisionObject& o) {
    return o.getUserIndex2() == kListenedMark;
}

void ContactTracker::markListeners(Collider& c) {
    if (c.ownObject_) c.ownObject_->setUserIndex2(listened(c) ? kListenedMark : 0);
}

void ContactTracker::markListeners(RigidBody& b) {
    if (!b.body_) return;
    const bool any =
        std::any_of(b.parts_.begin(), b.parts_.end(), [](Collider* c) { return listened(*c); });
    b.body_->setUserIndex2(any ? kListenedMark : 0);
}

void ContactTracker::markOf(Collider& c) {
    // A collider waiting for the flush is marked when its object is built.
    if (!c.registered_ || c.pending_) return;
    if (c.ownObject_) {
        markListeners(c);
    } else if (c.body_ && !c.body_->dirty_) {
        markListeners(*c.body_);
    }
}

void ContactTracker::listenersChanged(SceneObject& object, bool joined) {
    bool physical = false;
    for (const auto& comp : object.components()) {
        Component* p = comp.get();
        if (auto* c = dynamic_cast<Collider*>(p)) {
            markOf(*c);
            physical = true;
        } else if (auto* b = dynamic_cast<RigidBody*>(p)) {
            if (b->registered_ && !b->dirty_) markListeners(*b);
            for (Collider* t : b->triggers_) markOf(*t);
            physical = true;
        }
    }
    if (joined && physical) listenersJoined_ = true;
}

bool ContactTracker::dormant(const Pair& p) const {
    if (!p.a->registered_ || !p.b->registered_) return false;
    const btCollisionObject* oa = p.a->collisionObject();
    const btCollisionObject* ob = p.b->collisionObject();
    return oa && ob && !oa->isActive() && !ob->isActive();
}

void ContactTracker::addContacts(Pair& pair, const Touch& t) {
    const int n = t.manifold->getNumContacts();
    for (int k = 0; k < n; ++k) {
        const btManifoldPoint& p = t.manifold->getContactPoint(k);
        if (!pointTouches(p, false)) continue;
        // Bullet's normal points from body 1 towards body 0.
        Vec3 normal = toVec3(p.m_normalWorldOnB);
        if (!t.aIsBody0) normal = -normal;
        ContactPoint cp;
        cp.point = toVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.separation = p.getDistance();
        cp.thisCollider = t.a;
        cp.otherCollider = t.b;
        points_.push_back(cp);
        pair.impulseOnA += normal * p.getAppliedImpulse();
        ++pair.contactCount;
    }
}

ContactTracker::Pair* ContactTracker::findCurrent(uint64_t lo, uint64_t hi) {
    auto it = std::lower_bound(current_.begin(), current_.end(), std::make_pair(lo, hi),
                               [](const Pair& p, const std::pair<uint64_t, uint64_t>& k) {
                                   return pairLess(p.lo, p.hi, k.first, k.second);
                               });
    if (it == current_.end() || it->lo != lo || it->hi != hi) return nullptr;
    return &*it;
}

bool ContactTracker::touching(const Collider& a, const Collider& b) const {
    uint64_t lo = std::min(a.serial(), b.serial()), hi = std::max(a.serial(), b.serial());
    return std::any_of(current_.begin(), current_.end(),
                       [&](const Pair& p) { return p.lo == lo && p.hi == hi; });
}

// ---------------------------------------------------------------- delivering

void ContactTracker::dispatch() {
    dispatching_ = true;
    abort_ = false;
    // Index loop over a queue that only collect() fills; each event is copied because a
    // listener's scene load clears the queue.
    for (size_t i = 0; i < events_.size() && !abort_; ++i) {
        const Event ev = events_[i];
        if (ev.kind != Kind::Exit) {
            // A collider that left during this dispatch has had its exits already.
            if (!ev.pair.a->registered_ || !ev.pair.b->registered_) continue;
            Pair* live = findCurrent(ev.pair.lo, ev.pair.hi);
            if (!live) continue;
            if (ev.kind == Kind::Enter) live->announced = true;
        }
        deliver(ev.pair, ev.kind);
    }
    events_.clear();
    dispatching_ = false;
    abort_ = false;
}

void ContactTracker::deliver(const Pair& p, Kind kind) {
    // Raw pointers are safe here: the engine frees destroyed objects and components only at
    // the end of the frame, or in a scene load, which aborts the dispatch. So an exit may
    // still name a destroyed collider; a party that is destroyed itself hears nothing.
    const bool aHears = !p.a->isDestroyed() && gatherListeners(*p.a);
    if (aHears) {
        Collision ca;
        if (!p.trigger) {
            ca.collider = p.b;
            ca.thisCollider = p.a;
            ca.rigidbody = p.b->attachedRigidBody();
            if (kind != Kind::Exit) {
                ca.contacts = {points_.data() + p.contactBegin, p.contactCount};
                ca.relativeVelocity = p.relativeVelocity;
                ca.impulse = p.impulseOnA;
            }
        }
        notify(*p.b, p.trigger, kind, &ca);
        if (abort_) return;
        // The listeners may have removed the pair; the exit they caused covers it.
        if (kind != Kind::Exit && !(p.b->registered_ && p.a->registered_)) return;
    }
    if (p.b->isDestroyed() || !gatherListeners(*p.b)) return;
    Collision cb;
    if (!p.trigger) {
        cb.collider = p.a;
        cb.thisCollider = p.b;
        cb.rigidbody = p.a->attachedRigidBody();
        if (kind != Kind::Exit) {
            flipped_.assign(points_.begin() + p.contactBegin,
                            points_.begin() + p.contactBegin + p.contactCount);
            for (ContactPoint& c : flipped_) {
                c.normal = -c.normal;
                std::swap(c.thisCollider, c.otherCollider);
            }
            cb.contacts = flipped_;
            cb.relativeVelocity = -p.relativeVelocity;
            cb.impulse = -p.impulseOnA;
        }
    }
    notify(*p.a, p.trigger, kind, &cb);
}

bool ContactTracker::gatherListeners(Collider& self) {
    if (silenced(self)) return false;
    if (depth_ == targets_.size()) targets_.emplace_back();
    std::vector<Component*>& list = targets_[depth_];
    list.clear();
    for (Component* c : self.ownListeners_.of(self.object())) list.push_back(c);
    RigidBody* body = self.body_;
    if (body && &body->object() != &self.object()) {
        for (Component* c : self.bodyListeners_.of(body->object())) list.push_back(c);
    }
    return !list.empty();
}

void ContactTracker::notify(Collider& other, bool trigger, Kind kind, const Collision* collision) {
    // The list gathered last at this depth; listeners that cause more notifications use the
    // next one.
    std::vector<Component*>& list = targets_[depth_];
    const Hook hook = trigger ? (kind == Kind::Enter  ? Hook::TriggerEnter
                                 : kind == Kind::Stay ? Hook::TriggerStay
                                                      : Hook::TriggerExit)
                              : (kind == Kind::Enter  ? Hook::CollisionEnter
                                 : kind == Kind::Stay ? Hook::CollisionStay
                                                      : Hook::CollisionExit);
    ++depth_;
    for (size_t i = 0; i < list.size() && !abort_; ++i) {
        Component* c = list[i];
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        callHook(*c, hook, [&] {
            if (trigger) {
                switch (kind) {
                    case Kind::Enter:
                        c->onTriggerEnter(other);
                        break;
                    case Kind::Stay:
                        c->onTriggerStay(other);
                        break;
                    case Kind::Exit:
                        c->onTriggerExit(other);
                        break;
                }
            } else {
                switch (kind) {
                    case Kind::Enter:
                        c->onCollisionEnter(*collision);
                        break;
                    case Kind::Stay:
                        c->onCollisionStay(*collision);
                        break;
                    case Kind::Exit:
                        c->onCollisionExit(*collision);
                        break;
                }
            }
        });
    }
    --depth_;
}

bool ContactTracker::silenced(const Collider& c) const {
    return unloadingScene_ && &c.object().scene() == unloadingScene_;
}

void ContactTracker::colliderRemoved(Collider& c, RigidBody* formerBody) {
    // Take the pairs out first: listeners may remove more colliders while we tell them.
    std::vector<Pair> leaving;
    for (const Pair& p : current_) {
        if ((p.a == &c || p.b == &c) && p.announced) leaving.push_back(p);
    }
    std::erase_if(current_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    for (const Pair& p : leaving) {
        Collider& other = p.a == &c ? *p.b : *p.a;
        if (!other.registered_) continue;
        if (other.isDestroyed() || !gatherListeners(other)) continue;
        Collision col;
        col.collider = &c;
        col.thisCollider = &other;
        col.rigidbody = formerBody;
        notify(c, p.trigger, Kind::Exit, &col);
    }
}

void ContactTracker::sceneUnloading(Scene& scene) {
    unloadingScene_ = &scene;
    if (dispatching_) abort_ = true;
    events_.clear();
}

}  // namespace engine
