#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class HandleTarget;

namespace detail {
struct HandleSlot {
    HandleTarget* target = nullptr;
    uint32_t generation = 1;
};
struct HandleSlots {
    std::vector<HandleSlot> slots;
    std::vector<uint32_t> freeList;
};
// One table for the program, constant-initialised (so it is there before any target is made
// and gone only after the last): every handle read goes through it, many thousand times a
// frame, and reads it inline.
inline HandleSlots handleSlots;
}  // namespace detail

// Anything a weak handle can point at. The slot table keeps a generation per slot so a
// handle to a destroyed target reads as empty instead of dangling.
class HandleTarget {
  public:
    HandleTarget();
    virtual ~HandleTarget();
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    // Makes every handle to this target read empty from now on (the memory may live on a
    // little longer, until it is safe to free).
    void invalidateHandles();
    bool handlesValid() const;

    static HandleTarget* lookup(uint32_t index, uint32_t generation) {
        const std::vector<detail::HandleSlot>& slots = detail::handleSlots.slots;
        if (index >= slots.size()) return nullptr;
        const detail::HandleSlot& s = slots[index];
        return s.generation == generation ? s.target : nullptr;
    }
    // Targets alive now, process-wide (what a leak of objects or components shows in).
    static size_t liveCount();

  private:
    uint32_t index_;
    uint32_t generation_;
};

// What a handle names, as a map key: a new target at a recycled address has another key.
struct HandleKey {
    uint32_t index = 0;
    uint32_t generation = 0;
    auto operator<=>(const HandleKey&) const = default;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            const HandleTarget* t = toTarget(target);
            index_ = t->handleIndex();
            generation_ = t->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        HandleTarget* t = HandleTarget::lookup(index_, generation_);
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<HandleTarget, T>) {
            return static_cast<T*>(t);
        } else {
            return dynamic_cast<T*>(t);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { generation_ = 0; }
    HandleKey key() const { return {index_, generation_}; }

  private:
    static const HandleTarget* toTarget(const T* p) {
        if constexpr (std::is_base_of_v<HandleTarget, T>) {
            return p;
        } else {
            return dynamic_cast<const HandleTarget*>(p);
        }
    }

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live target
};

}  // namespace engine
