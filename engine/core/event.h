#pragma once
#include <deque>
#include <functional>

#include "engine/core/component.h"

namespace engine {

// A multicast event. Listeners run in the order added; a listener bound to a component is
// skipped (and dropped) once that component is destroyed. Raising inside a listener is
// allowed; listeners added during a raise are called from the next raise on.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Listener fn, const Component* owner = nullptr) {
        // Entries of destroyed owners go here too: an event seldom raised would otherwise
        // keep one for every listener ever added (one per level for the game's events).
        compactIfIdle();
        entries_.push_back({std::move(fn), Handle<Component>(const_cast<Component*>(owner)),
                            owner != nullptr, ++lastId_});
        return lastId_;
    }
    void remove(int id) {
        for (auto& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        compactIfIdle();
    }
    // Drops every listener bound to this component.
    void removeOwner(const Component* owner) {
        for (auto& e : entries_) {
            if (e.bound && e.owner.get() == owner) e.removed = true;
        }
        compactIfIdle();
    }
    void clear() {
        for (auto& e : entries_) e.removed = true;
        compactIfIdle();
    }

    void raise(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.bound && !e.owner) {
                e.removed = true;
                continue;
            }
            // A deque keeps e in place while the listener adds listeners; nothing is removed
            // from it before the outermost raise ends.
            e.fn(args...);
        }
        --depth_;
        compactIfIdle();
    }
    void operator()(Args... args) { raise(args...); }

    // Entries held, dropped ones included until the next raise or removal compacts them:
    // what a long run watches for growth.
    size_t storedCount() const { return entries_.size(); }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& e : entries_) {
            if (!e.removed && (!e.bound || e.owner)) ++n;
        }
        return n;
    }

  private:
    struct Entry {
        Listener fn;
        Handle<Component> owner;
        bool bound;
        int id;
        bool removed = false;
    };
    void compactIfIdle() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed || (e.bound && !e.owner); });
    }

    std::deque<Entry> entries_;
    int depth_ = 0;
    int lastId_ = 0;
};

}  // namespace engine
