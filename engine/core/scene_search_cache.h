#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Results of the type searches over one scene (all components of a type, the first enabled
// one), kept until the scene changes in a way that could change them: an object or component
// added, destroyed, activated or deactivated, a component enabled or disabled. Frame code asks
// for the main camera, the canvases or the joysticks several times a frame, and each search
// would otherwise cast every component of the scene. Main thread only, like the scene.
class SceneSearchCache {
  public:
    enum class Kind { Active, All, First };

    // A small number of its own for every type searched for, to index the entries by.
    template <class T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }

    void invalidate() { ++version_; }
    // The stored result, or null when the scene has changed since it was stored.
    const std::vector<void*>* current(size_t slot, Kind kind) const;
    // Empties the entry and marks it current; the caller fills it.
    std::vector<void*>& refill(size_t slot, Kind kind);

  private:
    static size_t nextSlot();

    struct Entry {
        uint64_t version = 0;
        std::vector<void*> items;
    };
    std::vector<Entry> entries_;  // three per slot, by kind
    uint64_t version_ = 1;
};

}  // namespace engine
