#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The type's own name without namespaces or template arguments ("GameManager").
std::string shortTypeName(const std::type_info& type);

template <class T>
std::string shortTypeName() {
    return shortTypeName(typeid(T));
}

}  // namespace engine
