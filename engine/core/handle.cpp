#include "engine/core/handle.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    HandleTarget* target = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};

SlotTable& table() {
    static SlotTable t;
    return t;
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
    Slot& s = t.slots[index_];
    if (s.target != this || s.generation != generation_) return;
    s.target = nullptr;
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    t.freeList.push_back(index_);
}

bool HandleTarget::handlesValid() const {
    const Slot& s = table().slots[index_];
    return s.target == this && s.generation == generation_;
}

size_t HandleTarget::liveCount() {
    const SlotTable& t = table();
    return t.slots.size() - t.freeList.size();
}

HandleTarget* HandleTarget::lookup(uint32_t index, uint32_t generation) {
    auto& t = table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace engine
