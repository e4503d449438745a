#include "engine/core/scene_search_cache.h"

#include <atomic>

namespace engine {

size_t SceneSearchCache::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

const std::vector<void*>* SceneSearchCache::current(size_t slot, Kind kind) const {
    size_t i = slot * 3 + static_cast<size_t>(kind);
    if (i >= entries_.size() || entries_[i].version != version_) return nullptr;
    return &entries_[i].items;
}

std::vector<void*>& SceneSearchCache::refill(size_t slot, Kind kind) {
    size_t i = slot * 3 + static_cast<size_t>(kind);
    if (i >= entries_.size()) entries_.resize(slot * 3 + 3);
    Entry& e = entries_[i];
    e.version = version_;
    e.items.clear();
    return e.items;
}

}  // namespace engine
