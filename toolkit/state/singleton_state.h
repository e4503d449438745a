#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/enum_info.h"
#include "engine/core/log.h"
#include "toolkit/core/component_has_default.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/state/state_binding.h"

namespace Tamsel {

namespace detail {
// Exit the old state, log, switch, enter the new one: in that order, on the caller's stack.
template <class TEnum, class TState>
void changeState(TEnum& currentState, TState*& current,
                 std::map<std::string, std::unique_ptr<TState>>& dict, TEnum type, bool forced,
                 engine::Component* owner, bool showLog) {
    if (!forced && currentState == type) return;
    if (current) current->StateExit(owner);
    if (showLog) {
        using TamselStringExtensions::AddColor;
        engine::Log::info("Change type from \"" +
                          AddColor(engine::enumName(currentState), {0, 1, 1, 1}) + "\" to \"" +
                          AddColor(engine::enumName(type), {0, 1, 0, 1}) + "\" .");
    }
    currentState = type;
    auto it = dict.find(std::string(engine::enumName(type)));
    current = it == dict.end() ? nullptr : it->second.get();
    if (current) current->StateEnter(owner);
}

template <class TEnum, class TState>
void bindStates(bool autoName, std::string& prefixName, TEnum currentState,
                std::map<std::string, std::unique_ptr<TState>>& dict) {
    if (autoName) prefixName = std::string(engine::EnumInfo<TEnum>::fullName);
    dict =
        TamselExtensions::ToClass<TState>(TamselExtensions::ToDictionary(currentState), prefixName);
}
}  // namespace detail

// A component that owns an enum-keyed state machine. Every object has its own machine; the
// state objects are made once at creation and reused on every entry.
template <class TEnum, class TState, class TBase = ComponentHasDefault>
class SingletonStateOn : public TBase {
  public:
    // Editor values.
    bool autoName = false;
    std::string prefixName;
    TEnum currentState{};
    bool showLog = false;

    TState* Current = nullptr;

    TEnum CurrentState() const { return currentState; }
    void CurrentState(TEnum value) { ChangeType(value, false); }

    void onCreate() override { detail::bindStates(autoName, prefixName, currentState, stateDict); }
    void onStart() override { ChangeType(currentState, true); }
    void onUpdate() override {
        if (Current) Current->StateUpdate(this);
    }
    void onTriggerEnter(engine::Collider& c) override {
        if (Current) Current->TriggerEnter(c);
    }
    void onTriggerExit(engine::Collider& c) override {
        if (Current) Current->TriggerExit(c);
    }
    void onTriggerStay(engine::Collider& c) override {
        if (Current) Current->TriggerStay(c);
    }
    void onCollisionEnter(const engine::Collision& c) override {
        if (Current) Current->CollisionEnter(c);
    }
    void onCollisionExit(const engine::Collision& c) override {
        if (Current) Current->CollisionExit(c);
    }

    // The bound state object of a value, or nothing.
    TState* StateOf(TEnum value) const {
        auto it = stateDict.find(std::string(engine::enumName(value)));
        return it == stateDict.end() ? nullptr : it->second.get();
    }

  private:
    void ChangeType(TEnum type, bool forced) {
        detail::changeState(currentState, Current, stateDict, type, forced, this, showLog);
    }

    std::map<std::string, std::unique_ptr<TState>> stateDict;
};

template <class TEnum, class TState>
using SingletonState = SingletonStateOn<TEnum, TState, ComponentHasDefault>;

// The same machine on the settings-asset base.
template <class TEnum, class TState, class TSetting>
using SingletonStateSetting = SingletonStateOn<TEnum, TState, ComponentSetting<TSetting>>;

// Kept for level data that names it; it has no behaviour.
class SingletonMachine : public engine::Component {
  private:
    std::string prefixName;
};

}  // namespace Tamsel
