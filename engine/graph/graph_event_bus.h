#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/graph/subscription.h"
#include "engine/graph/value.h"

namespace engine::graph {

// Named graph events. A global event ("UnitLevelString") reaches every listener of its
// name; a targeted one (custom events) only those listening on that object. Listeners run in
// the order they were added and are skipped once their owner component is gone. Events
// raised from inside a listener run at once, nested; listeners added meanwhile hear the next
// raise.
class GraphEventBus : public System, public HandleTarget {
  public:
    using Listener = std::function<void(std::span<const Value> args)>;

    explicit GraphEventBus(Runtime&) {}

    // target null: the global event of that name.
    Subscription listen(std::string name, SceneObject* target, const Component* owner,
                        Listener listener);
    void trigger(std::string_view name, SceneObject* target, std::span<const Value> args);
    size_t listenerCount(std::string_view name, SceneObject* target = nullptr) const;
    // Entries held over all names, dropped ones included until compacted.
    size_t storedCount() const;

  private:
    struct Entry {
        int id;
        bool targeted;
        Handle<SceneObject> target;
        Handle<Component> owner;
        bool owned;
        Listener listener;
        bool removed = false;
    };
    bool live(const Entry& e) const {
        return !e.removed && (!e.owned || e.owner) && (!e.targeted || e.target);
    }
    void remove(const std::string& name, int id);
    void compact(std::vector<Entry>& entries);

    std::map<std::string, std::vector<Entry>, std::less<>> byName_;
    int lastId_ = 0;
    int depth_ = 0;
};

// Raises a global graph event with one payload value (or none).
void triggerGlobalGraphEvent(Runtime& runtime, std::string_view name, const Value& payload = {});

}  // namespace engine::graph
