/*
 * Stores search results by type slot and kind, and drops a slot's results when a component of that
 * type changes. refill lists the slot in kept_, so changed tests just the slots that hold
 * something.
 */
#include "engine/core/scene_search_cache.h"

#include <atomic>

#include "engine/core/component.h"

namespace engine {

size_t SceneSearchCache::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

const std::vector<void*>* SceneSearchCache::current(size_t slot, Kind kind) const {
    if (slot >= slots_.size()) return nullptr;
    const Entry& e = slots_[slot].entries[static_cast<size_t>(kind)];
    return e.current ? &e.items : nullptr;
}

std::vector<void*>& SceneSearchCache::refill(size_t slot, Kind kind, Holds holds) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    s.holds = holds;
    if (!s.listed && keeping_) {
        s.listed = true;
        kept_.push_back(slot);
    }
    Entry& e = s.entries[static_cast<size_t>(kind)];
    e.current = keeping_;
    e.items.clear();
    return e.items;
}

// Fills the gap with the last entry, so the order of kept_ is not preserved.
void SceneSearchCache::drop(size_t keptIndex) {
    Slot& s = slots_[kept_[keptIndex]];
    for (Entry& e : s.entries) e.current = false;
    s.listed = false;
    kept_[keptIndex] = kept_.back();
    kept_.pop_back();
}

void SceneSearchCache::invalidate() {
    while (!kept_.empty()) drop(kept_.size() - 1);
}

bool SceneSearchCache::isOf(size_t slot, const Component& c) const {
    detail::SearchedAs* known = c.searchedAs_;
    // The first 64 slots remember the cast's answer in two bit masks: checked says it was asked,
    // is holds the result.
    if (!known || slot >= 64) return slots_[slot].holds(c);
    const uint64_t bit = uint64_t(1) << slot;
    if (!(known->checked & bit)) {
        known->checked |= bit;
        if (slots_[slot].holds(c)) known->is |= bit;
    }
    return known->is & bit;
}

void SceneSearchCache::changed(const Component& c) {
    // Runs backwards because drop moves the last entry, already tested, into the gap.
    for (size_t i = kept_.size(); i-- > 0;) {
        if (isOf(kept_[i], c)) drop(i);
    }
}

void SceneSearchCache::changed(const SceneObject& o) {
    if (kept_.empty()) return;
    for (const auto& c : o.components()) changed(*c);
}

}  // namespace engine
