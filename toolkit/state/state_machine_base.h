#pragma once
#include <map>
#include <memory>
#include <string>

#include "toolkit/state/singleton_state.h"

namespace Tamsel {

// A nested machine that is itself a state. Sub-states see the outermost owner.
template <class TEnum, class TState, class TOwner>
class StateMachineBase : public StateNormalBase<TOwner> {
  public:
    TState* Current = nullptr;

    TEnum CurrentState() const { return currentState; }
    void CurrentState(TEnum value) { ChangeType(value, false); }

    // Binds the sub-states (prefix = name, or the enum's full name when empty) and forces the
    // initial one. Call it after this machine has been entered.
    void Init(const std::string& name = {}) {
        std::string prefix = name.empty() ? std::string(engine::EnumInfo<TEnum>::fullName) : name;
        stateDict =
            TamselExtensions::ToClass<TState>(TamselExtensions::ToDictionary(currentState), prefix);
        ChangeType(currentState, true);
    }

    void StateUpdate(engine::Component* owner) override {
        StateBase::StateUpdate(owner);
        if (Current) Current->StateUpdate(owner);
    }
    void StateExit(engine::Component* owner) override {
        if (Current) Current->StateExit(owner);
    }
    void ColliderHit(engine::Component* owner, engine::Collider* collider) override {
        if (Current) Current->ColliderHit(owner, collider);
    }
    void CollisionEnter(const engine::Collision& c) override {
        if (Current) Current->CollisionEnter(c);
    }
    void CollisionExit(const engine::Collision& c) override {
        if (Current) Current->CollisionExit(c);
    }
    void TriggerEnter(engine::Collider& c) override {
        if (Current) Current->TriggerEnter(c);
    }
    void TriggerExit(engine::Collider& c) override {
        if (Current) Current->TriggerExit(c);
    }
    void TriggerStay(engine::Collider& c) override {
        if (Current) Current->TriggerStay(c);
    }

  private:
    void ChangeType(TEnum type, bool forced) {
        detail::changeState(currentState, Current, stateDict, type, forced,
                            static_cast<engine::Component*>(this->Self), false);
    }

    TEnum currentState{};
    std::map<std::string, std::unique_ptr<TState>> stateDict;
};

}  // namespace Tamsel
