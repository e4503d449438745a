#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// A weak reference to a component through one of its interfaces: it reads empty once the
// component is destroyed, so a stored collaborator never dangles.
template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target) : component_(dynamic_cast<engine::Component*>(target)) {}

    I* get() const { return dynamic_cast<I*>(component_.get()); }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const I* other) const { return get() == other; }
    void reset() { component_.reset(); }

    // The interface on the object, or empty when the object is none or lacks it.
    static InterfaceRef On(engine::SceneObject* object) {
        return object ? InterfaceRef(object->getComponent<I>()) : InterfaceRef();
    }

  private:
    engine::Handle<engine::Component> component_;
};

}  // namespace Tamsel
