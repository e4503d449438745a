#pragma once
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/component.h"

namespace engine {

// The hooks the engine calls on components, named as they are declared.
enum class Hook : uint8_t {
    Create,
    Enable,
    Start,
    PhysicsStep,
    Update,
    AfterUpdate,
    Disable,
    Destroy,
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    ApplicationPause,
};

std::string_view hookName(Hook hook);

namespace detail {
// Logs the failure with the object, the component's type and the hook, and disables the
// component, as a script that throws is stopped.
void hookFailed(Component& component, Hook hook, std::exception_ptr error) noexcept;
}  // namespace detail

// Runs one hook; an exception it throws stops the component, never the frame. Returns false
// when the hook threw.
template <class F>
bool callHook(Component& component, Hook hook, F&& call) noexcept {
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        detail::hookFailed(component, hook, std::current_exception());
        return false;
    }
}

}  // namespace engine
