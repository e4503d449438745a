#pragma once
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

// Values kept per live target, keyed by the target's handle (index and generation) rather than
// its address: a target made where a destroyed one lived never finds the old entry. Entries of
// destroyed targets are dropped whenever one is added, so the map does not grow with them.
template <class T, class V>
class HandleMap {
  public:
    struct Entry {
        Handle<T> target;
        V value;
    };
    using Map = std::map<HandleKey, Entry>;

    V* find(const T* target) {
        auto it = map_.find(keyOf(target));
        return it == map_.end() || !it->second.target ? nullptr : &it->second.value;
    }
    const V* find(const T* target) const { return const_cast<HandleMap*>(this)->find(target); }
    bool contains(const T* target) const { return find(target) != nullptr; }
    const V& at(const T* target) const {
        const V* v = find(target);
        if (!v) throw std::out_of_range("HandleMap::at: no entry for this target");
        return *v;
    }

    // Adds the target with the value unless it has an entry; the stored value and whether it
    // was added. A null target is never added.
    std::pair<V*, bool> emplace(T* target, V value) {
        if (!target) return {nullptr, false};
        if (V* existing = find(target)) return {existing, false};
        prune();
        auto [it, added] = map_.insert_or_assign(keyOf(target), Entry{target, std::move(value)});
        return {&it->second.value, true};
    }

    bool erase(const T* target) {
        auto it = map_.find(keyOf(target));
        if (it == map_.end()) return false;
        const bool live = static_cast<bool>(it->second.target);
        map_.erase(it);
        return live;
    }

    // Drops the entries of destroyed targets.
    void prune() {
        std::erase_if(map_, [](const auto& kv) { return !kv.second.target; });
    }
    void clear() { map_.clear(); }
    // Entries held, including those of targets destroyed since the last addition.
    size_t size() const { return map_.size(); }

    typename Map::iterator begin() { return map_.begin(); }
    typename Map::iterator end() { return map_.end(); }
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }

  private:
    static HandleKey keyOf(const T* target) {
        return target ? Handle<T>(const_cast<T*>(target)).key() : HandleKey{};
    }

    Map map_;
};

}  // namespace engine
