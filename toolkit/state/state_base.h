#pragma once
#include <any>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace Tamsel {

// A state object of an enum-keyed machine. Hooks receive the component that runs the machine
// (the owner), untyped; a state converts it to what it expects.
class StateBase {
  public:
    virtual ~StateBase() = default;
    virtual void StateEnter(engine::Component* owner) = 0;
    virtual void StateUpdate(engine::Component*) {}
    virtual void StateExit(engine::Component*) {}
    virtual void ColliderHit(engine::Component*, engine::Collider*) {}
    // A routine the owner starts and stops itself; the base one ends at once.
    virtual engine::Routine StateRoutine();
    virtual void CollisionEnter(const engine::Collision&) {}
    virtual void CollisionExit(const engine::Collision&) {}
    virtual void TriggerEnter(engine::Collider&) {}
    virtual void TriggerExit(engine::Collider&) {}
    virtual void TriggerStay(engine::Collider&) {}
};

// A state that knows its owner's type.
template <class TOwner>
class StateNormalBase : public StateBase {
  public:
    // (methodName, target); connected to StateEventCall while the state is active.
    engine::Event<std::string, std::any>& StateEvent() { return stateEvent_; }

    void StateEnter(engine::Component* owner) override {
        Self = dynamic_cast<TOwner*>(owner);
        if (Self) {
            if constexpr (std::is_base_of_v<engine::Component, TOwner>) {
                transform = &Self->transform();
            } else {
                transform = nullptr;
            }
        }
        listenerId_ = stateEvent_.add([this](std::string methodName, std::any target) {
            StateEventCall(methodName, target);
        });
    }
    void StateExit(engine::Component*) override {
        if (listenerId_) stateEvent_.remove(listenerId_);
        listenerId_ = 0;
    }
    virtual void StateEventCall(const std::string&, const std::any&) {}

  protected:
    TOwner* Self = nullptr;
    engine::Transform* transform = nullptr;

  private:
    engine::Event<std::string, std::any> stateEvent_;
    int listenerId_ = 0;
};

}  // namespace Tamsel
