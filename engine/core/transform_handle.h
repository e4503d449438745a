#pragma once
#include <cstddef>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace engine {

// A transform lives inside its object, so a weak handle to a transform is a weak handle to
// the object that owns it: it reads empty once that object is destroyed.
template <>
class Handle<Transform> {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(Transform* target) : owner_(target ? &target->object() : nullptr) {}

    Transform* get() const {
        SceneObject* o = owner_.get();
        return o ? &o->transform() : nullptr;
    }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const Transform* p) const { return get() == p; }
    void reset() { owner_.reset(); }
    HandleKey key() const { return owner_.key(); }

  private:
    Handle<SceneObject> owner_;
};

}  // namespace engine
