#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
struct Time;
class Collider;
struct Collision;
class SceneSearchCache;
namespace detail {
struct SearchedAs;
}

// The hooks the frame walks over every live component; a component is only walked for the
// ones its class overrides.
enum WalkedHook : uint8_t {
    kWalksPhysicsStep = 1 << 0,
    kWalksUpdate = 1 << 1,
    kWalksAfterUpdate = 1 << 2,
    kWalksApplicationPause = 1 << 3,
    kWalksAll = 0x0f,
};

// Behaviour attached to one scene object. The engine calls the hooks below; a component
// overrides the ones it needs. A component is "live" while it is created, enabled and its
// object is active in the hierarchy: only live components get frame and physics calls.
class Component : public HandleTarget {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isStarted() const { return started_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Hooks, in the order the engine calls them.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onUpdate() {}
    virtual void onAfterUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    // The application was sent to the background (true) or came back (false).
    virtual void onApplicationPause(bool) {}

  private:
    friend class SceneObject;
    friend class Runtime;
    friend class SceneSearchCache;
    template <class T, class... Args>
    friend std::unique_ptr<T> makeComponent(Args&&... args);

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // onEnable called and not yet disabled
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    uint8_t walkedHooks_ = kWalksAll;  // which of the frame's walked hooks the class overrides
    detail::SearchedAs* searchedAs_ = nullptr;  // of its class; null: ask the type each time
};

namespace detail {
// What the scene searches have learnt of one component class: for each type searched for
// (by its slot, the first 64), whether the class was checked against it and whether it is
// one. A scene change asks this of every changed component for every kept result, and a
// class's answer never changes. Main thread only, like the scenes.
struct SearchedAs {
    uint64_t checked = 0;
    uint64_t is = 0;
};
template <class T>
SearchedAs& searchedAsOf() {
    static SearchedAs s;
    return s;
}

// A hook T inherits from Component unchanged names Component's member; one T (or a base
// between) declares names that class's. A hook that cannot be named from here (declared
// private) counts as overridden.
using PlainHook = void (Component::*)();
using PauseHook = void (Component::*)(bool);
template <class T>
constexpr uint8_t walkedHooksOf() {
    uint8_t mask = 0;
    if constexpr (!requires {
                      { &T::onPhysicsStep } -> std::same_as<PlainHook>;
                  })
        mask |= kWalksPhysicsStep;
    if constexpr (!requires {
                      { &T::onUpdate } -> std::same_as<PlainHook>;
                  })
        mask |= kWalksUpdate;
    if constexpr (!requires {
                      { &T::onAfterUpdate } -> std::same_as<PlainHook>;
                  })
        mask |= kWalksAfterUpdate;
    if constexpr (!requires {
                      { &T::onApplicationPause } -> std::same_as<PauseHook>;
                  })
        mask |= kWalksApplicationPause;
    return mask;
}
}  // namespace detail

// A new component that the frame walks only for the hooks T overrides. Components made any
// other way are walked for all of them.
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->walkedHooks_ = detail::walkedHooksOf<T>();
    c->searchedAs_ = &detail::searchedAsOf<T>();
    return c;
}

}  // namespace engine

// Objects and components are used together everywhere; one include gives both.
#include "engine/core/scene_object.h"
