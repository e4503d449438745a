/*
 * Gives each target a slot in the shared table and a matching generation, which weak handles are
 * checked against. Destruction and early invalidation share one path that empties the slot,
 * advances its generation and frees the index for reuse.
 */
#include "engine/core/handle.h"

#include <vector>

namespace engine {

namespace {
detail::HandleSlots& table() {
    return detail::handleSlots;
}
}  // namespace

HandleTarget::HandleTarget() {
    auto& t = table();
    if (!t.freeList.empty()) {
        index_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index_].target = this;
    generation_ = t.slots[index_].generation;
}

HandleTarget::~HandleTarget() {
    invalidateHandles();
}

void HandleTarget::invalidateHandles() {
    auto& t = table();
    detail::HandleSlot& s = t.slots[index_];
    // The destructor comes here again after an early invalidation; the index must not be freed
    // twice, nor a new owner's slot cleared.
    if (s.target != this || s.generation != generation_) return;
    s.target = nullptr;
    // Wraps from 4294967295 to 1, because generation 0 marks an empty handle.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    t.freeList.push_back(index_);
}

bool HandleTarget::handlesValid() const {
    const detail::HandleSlot& s = table().slots[index_];
    return s.target == this && s.generation == generation_;
}

size_t HandleTarget::liveCount() {
    const detail::HandleSlots& t = table();
    return t.slots.size() - t.freeList.size();
}

}  // namespace engine
