/*
 * Keeps listeners in one list per event name and calls those that match a raise. Removal marks an
 * entry first, and compact() erases it once no raise is running, so the lists do not shift under a
 * loop in trigger().
 */
#include "engine/graph/graph_event_bus.h"

namespace engine::graph {

Subscription GraphEventBus::listen(std::string name, SceneObject* target, const Component* owner,
                                   Listener listener) {
    int id = ++lastId_;
    // The two flags record what was asked for at the start. Without them, an entry whose target
    // has died would look like a global listener, and one whose owner has died like an ownerless
    // one.
    Entry e{id,
            target != nullptr,
            Handle<SceneObject>(target),
            Handle<Component>(const_cast<Component*>(owner)),
            owner != nullptr,
            std::move(listener)};
    auto it = byName_.find(name);
    if (it == byName_.end()) it = byName_.emplace(name, std::vector<Entry>{}).first;
    it->second.push_back(std::move(e));
    // The handle lets a subscription outlive the bus; cancelling it then does nothing.
    Handle<GraphEventBus> self(this);
    return Subscription([self, name = std::move(name), id] {
        if (GraphEventBus* bus = self.get()) bus->remove(name, id);
    });
}

void GraphEventBus::remove(const std::string& name, int id) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    for (Entry& e : it->second) {
        if (e.id == id) e.removed = true;
    }
    compact(it->second);
}

void GraphEventBus::trigger(std::string_view name, SceneObject* target,
                            std::span<const Value> args) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    ++depth_;
    std::vector<Entry>& entries = it->second;  // map nodes stay put while others are added
    // The count is taken before the loop, so listeners added during this raise wait for the next
    // one. Indexing still works if an addition reallocates the list.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        if (!live(e) || e.targeted != (target != nullptr)) continue;
        if (e.targeted && e.target.get() != target) continue;
        // Copied: the listener may add listeners and move the list.
        Listener fn = e.listener;
        fn(args);
    }
    --depth_;
    compact(entries);
}

size_t GraphEventBus::listenerCount(std::string_view name, SceneObject* target) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    size_t n = 0;
    for (const Entry& e : it->second) {
        if (live(e) && e.targeted == (target != nullptr) &&
            (!e.targeted || e.target.get() == target))
            ++n;
    }
    return n;
}

size_t GraphEventBus::storedCount() const {
    size_t n = 0;
    for (const auto& [name, entries] : byName_) n += entries.size();
    return n;
}

// Entries whose owner or target has died are swept here too, without a remove(). After a nested
// raise depth_ is still above 0, so the list stays as it is.
void GraphEventBus::compact(std::vector<Entry>& entries) {
    if (depth_ > 0) return;
    std::erase_if(entries, [this](const Entry& e) { return !live(e); });
}

// The payload is passed even when empty, so listeners get exactly one argument.
void triggerGlobalGraphEvent(Runtime& runtime, std::string_view name, const Value& payload) {
    runtime.system<GraphEventBus>().trigger(name, nullptr, std::span<const Value>(&payload, 1));
}

}  // namespace engine::graph
