#pragma once
#include <string>

#include "engine/core/handle.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
struct Time;
class Collider;
struct Collision;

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

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // onEnable called and not yet disabled
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

// Objects and components are used together everywhere; one include gives both.
#include "engine/core/scene_object.h"
