#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/scene_object.h"

namespace Tamsel {

// The idle objects of one pool tag, oldest first: a ring of weak handles that only grows,
// so steady recycling allocates nothing. An object destroyed while idle reads as empty.
class RecycleQueue {
  public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    // The i-th idle entry, oldest first (empty once its object is gone).
    engine::SceneObject* at(size_t i) const { return ring_[(head_ + i) % ring_.size()].get(); }
    bool contains(const engine::SceneObject* object) const {
        for (size_t i = 0; i < count_; ++i) {
            if (at(i) == object) return true;
        }
        return false;
    }

    void push(engine::SceneObject* object) {
        if (count_ == ring_.size()) grow();
        ring_[(head_ + count_) % ring_.size()] = object;
        ++count_;
    }
    // The oldest entry, taken out; nothing when the queue is empty or the object is gone.
    engine::SceneObject* pop() {
        if (count_ == 0) return nullptr;
        engine::Handle<engine::SceneObject>& slot = ring_[head_];
        engine::SceneObject* object = slot.get();
        slot.reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return object;
    }

  private:
    void grow() {
        std::vector<engine::Handle<engine::SceneObject>> bigger(ring_.empty() ? 8
                                                                              : ring_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
        ring_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<engine::Handle<engine::SceneObject>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace Tamsel
