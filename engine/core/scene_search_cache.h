#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// Results of the type searches over one scene (all components of a type, the first enabled
// one), each kept until the scene changes in a way that could change it: a component of its
// type added, destroyed, enabled or disabled, or an object holding one activated,
// deactivated, added or taken away. Frame code asks for the main camera, the rigs or the
// characters several times a frame while a crowd flips marks on and off around it; a change
// drops only the results of the types it touches, so those searches stay answered.
// Main thread only, like the scene.
class SceneSearchCache {
  public:
    enum class Kind { Active, All, First };
    // Whether a component is of the searched type (the search's own cast).
    using Holds = bool (*)(const Component&);

    // A small number of its own for every type searched for, to index the entries by.
    template <class T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }
    template <class T>
    static bool holds(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }

    // The stored result, or null when something it depends on has changed since.
    const std::vector<void*>* current(size_t slot, Kind kind) const;
    // Empties the entry and marks it current; the caller fills it.
    std::vector<void*>& refill(size_t slot, Kind kind, Holds holds);

    // Drops every result.
    void invalidate();
    // While off, results are handed out but not kept (a scene being torn down changes with
    // every object it loses, and nobody searches it for long).
    void setKeeping(bool keep) {
        keeping_ = keep;
        if (!keep) invalidate();
    }
    // Drops the results of the types this component is of.
    void changed(const Component& c);
    // Drops the results of the types of any of the object's components.
    void changed(const SceneObject& o);

  private:
    static size_t nextSlot();

    struct Entry {
        bool current = false;
        std::vector<void*> items;
    };
    struct Slot {
        Holds holds = nullptr;
        std::array<Entry, 3> entries;  // by kind
        bool listed = false;           // in kept_
    };
    void drop(size_t keptIndex);
    bool isOf(size_t slot, const Component& c) const;

    std::vector<Slot> slots_;
    std::vector<size_t> kept_;  // slots with at least one current entry
    bool keeping_ = true;
};

}  // namespace engine
