#pragma once
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"
#include "toolkit/core/component_has_default.h"

namespace Tamsel {

namespace detail {
// Finds the live instance, or the first active one in the loaded scenes, or makes one on a
// new object named after the type. Never returns nothing while a runtime exists.
template <class T>
T* singletonLookup(engine::Handle<T>& slot) {
    if (T* live = slot.get()) return live;
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt) return nullptr;
    if (T* found = rt->findFirst<T>()) {
        slot = found;
        return found;
    }
    // Adding the component runs its creation hook at once, which fills the slot.
    T* made = rt->createObject(engine::shortTypeName<T>())->template addComponent<T>();
    slot = made;
    return made;
}

// The creation hook shared by the three variants: the first instance keeps the slot, later
// ones take their whole object down with them.
template <class T>
bool singletonClaim(engine::Handle<T>& slot, T* self) {
    T* live = slot.get();
    if (live && live != self) {
        self->runtime().destroy(&self->object());
        return false;
    }
    slot = self;
    return true;
}
}  // namespace detail

// Single-instance component reached through Instance(). T is the concrete class itself.
template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() { return detail::singletonLookup(instance); }
    static inline engine::Handle<T> instance;

    void onCreate() override { detail::singletonClaim(instance, static_cast<T*>(this)); }
};

// A singleton whose object survives scene loads.
template <class T>
class SingletonDontDestroy : public engine::Component {
  public:
    static T* Instance() { return detail::singletonLookup(instance); }
    static inline engine::Handle<T> instance;

    void onCreate() override {
        if (detail::singletonClaim(instance, static_cast<T*>(this))) object().surviveSceneLoads();
    }
};

// A singleton with the editor-default hooks.
template <class T>
class SingletonHasDefault : public ComponentHasDefault {
  public:
    static T* Instance() { return detail::singletonLookup(instance); }
    static inline engine::Handle<T> instance;

    void onCreate() override { detail::singletonClaim(instance, static_cast<T*>(this)); }
};

}  // namespace Tamsel
