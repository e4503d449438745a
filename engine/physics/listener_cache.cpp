/*
 * Filters an object's components down to possible contact listeners and keeps the result until the
 * components change. The returned reference is to the cache's own list, which the next rebuild
 * overwrites, so one cache should serve one object.
 */
#include "engine/physics/listener_cache.h"

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

const std::vector<Component*>& ListenerCache::of(const SceneObject& object) {
    const auto& components = object.components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    const uint32_t index = last ? last->handleIndex() : 0;
    const uint32_t generation = last ? last->handleGeneration() : 0;
    // The count starts at SIZE_MAX, so the first call builds the list even for an object with no
    // components.
    if (components.size() == count_ && index == lastIndex_ && generation == lastGeneration_) {
        return listeners_;
    }
    count_ = components.size();
    lastIndex_ = index;
    lastGeneration_ = generation;
    listeners_.clear();
    for (const auto& c : components) {
        Component* p = c.get();
        if (dynamic_cast<Collider*>(p) || dynamic_cast<RigidBody*>(p) || dynamic_cast<Joint*>(p))
            continue;
        listeners_.push_back(p);
    }
    return listeners_;
}

}  // namespace engine
