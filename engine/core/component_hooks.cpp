/*
 * Turns an exception from a component's hook into a log line and a disabled component. callHook()
 * catches it and passes it to hookFailed(), which finds the text, logs it under the name from
 * hookName() and then disables the component.
 */
#include "engine/core/component_hooks.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/type_name.h"

namespace engine {

std::string_view hookName(Hook hook) {
    switch (hook) {
        case Hook::Create:
            return "onCreate";
        case Hook::Enable:
            return "onEnable";
        case Hook::Start:
            return "onStart";
        case Hook::PhysicsStep:
            return "onPhysicsStep";
        case Hook::Update:
            return "onUpdate";
        case Hook::AfterUpdate:
            return "onAfterUpdate";
        case Hook::Disable:
            return "onDisable";
        case Hook::Destroy:
            return "onDestroy";
        case Hook::TriggerEnter:
            return "onTriggerEnter";
        case Hook::TriggerStay:
            return "onTriggerStay";
        case Hook::TriggerExit:
            return "onTriggerExit";
        case Hook::CollisionEnter:
            return "onCollisionEnter";
        case Hook::CollisionStay:
            return "onCollisionStay";
        case Hook::CollisionExit:
            return "onCollisionExit";
        case Hook::ApplicationPause:
            return "onApplicationPause";
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new hook has no case.
    return "?";
}

namespace detail {

void hookFailed(Component& component, Hook hook, std::exception_ptr error) noexcept {
    std::string what = "an exception that is not a std::exception";
    try {
        // Rethrowing is how the type behind an exception_ptr is found; anything not derived from
        // std::exception keeps the text above.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // A component that failed while going away is not disabled again: its hooks are done.
    const bool leaving = hook == Hook::Disable || hook == Hook::Destroy;
    try {
        Log::exception("\"" + component.object().name() + "\" " + shortTypeName(typeid(component)) +
                       "." + std::string(hookName(hook)) + " threw: " + what +
                       (leaving ? "" : "; the component is disabled"));
    } catch (...) {
        // Out of memory while logging: disabling still matters more than the line.
    }
    // If disabling runs onDisable and that throws too, the failure comes back as Hook::Disable and
    // stops there instead of looping.
    if (!leaving) component.setEnabled(false);
}

}  // namespace detail
}  // namespace engine
