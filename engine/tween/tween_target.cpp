/*
 * Builds targets from scene handles or caller-chosen ids, and tests liveness by looking the stored
 * index and generation up again, so no raw pointer is kept that could dangle.
 */
#include "engine/tween/tween_target.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

TweenTarget::TweenTarget(const HandleTarget* target) {
    // Null leaves the kind at None: the target is empty and counts as alive.
    if (!target) return;
    kind_ = Kind::Handle;
    index_ = target->handleIndex();
    generation_ = target->handleGeneration();
}

TweenTarget::TweenTarget(const Transform* transform)
    : TweenTarget(transform ? static_cast<const HandleTarget*>(&transform->object()) : nullptr) {}

TweenTarget TweenTarget::id(uint64_t id) {
    TweenTarget t;
    t.kind_ = Kind::Id;
    t.id_ = id;
    return t;
}

bool TweenTarget::alive() const {
    return kind_ != Kind::Handle || HandleTarget::lookup(index_, generation_) != nullptr;
}

}  // namespace engine
