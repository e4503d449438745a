/*
 * Implements a handle that holds no pointer to its tween but looks the record up again on every
 * call. When the system is gone or the lookup fails, the setters do nothing and still return the
 * handle, so a chain of calls runs on harmlessly.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>
#include <memory>

#include "engine/tween/tween_system.h"

namespace engine {

TweenHandle::TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
    : system_(system), index_(index), generation_(generation) {}

detail::TweenRecord* TweenHandle::record() const {
    TweenSystem* s = system_.get();
    return s ? s->find(index_, generation_) : nullptr;
}

bool TweenHandle::active() const {
    const detail::TweenRecord* r = record();
    // A record can outlast its target, so finding one is not enough to be active.
    return r && TweenSystem::targetsAlive(*r);
}

void TweenHandle::kill(bool complete) const {
    if (detail::TweenRecord* r = record()) {
        // The record is not touched again after kill, since compaction follows.
        TweenSystem& s = *system_.get();
        s.kill(*r, complete);
        s.compactIfIdle();
    }
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (auto* r = record()) r->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle TweenHandle::setEase(Ease ease) const {
    if (auto* r = record()) {
        r->ease = ease;
        // Dropping the curve leaves the named ease as the only one set; the curve overload leaves
        // r->ease alone.
        r->curve.reset();
    }
    return *this;
}

TweenHandle TweenHandle::setEase(const Curve& curve) const {
    // The tween gets its own copy, so the caller may change or destroy the curve afterwards.
    if (auto* r = record()) r->curve = std::make_shared<const Curve>(curve);
    return *this;
}

TweenHandle TweenHandle::setLoops(int count, LoopType type) const {
    if (auto* r = record()) {
        // A count of -5 becomes -1, endless, and 0 becomes 1, so a tween plays at least one cycle.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::setUnscaled(bool unscaled) const {
    if (auto* r = record()) r->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::setTarget(TweenTarget target) const {
    if (auto* r = record()) r->target = target;
    return *this;
}

TweenHandle TweenHandle::onUpdate(std::function<void()> fn) const {
    if (auto* r = record()) r->onUpdate = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    if (auto* r = record()) r->onComplete = std::move(fn);
    return *this;
}

}  // namespace engine
