/*
 * Turns the compiler's mangled type name into a short readable one, falling back to the raw name
 * when demangling fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string shortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
    // Searching from the end is right only once the arguments are gone:
    // engine::Handle<engine::Transform> would otherwise yield "Transform>" instead of "Handle".
    if (auto colons = full.rfind("::"); colons != std::string::npos) full = full.substr(colons + 2);
    return full;
}

}  // namespace engine
