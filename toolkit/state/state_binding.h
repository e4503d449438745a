#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum_info.h"
#include "toolkit/state/state_base.h"
#include "toolkit/state/state_registry.h"

namespace Tamsel::TamselExtensions {

// The value names of E, in the enum's value order. Only the type of the argument matters.
template <class E>
std::vector<std::string> ToDictionary(E) {
    std::vector<std::string> names;
    for (const auto& e : engine::EnumInfo<E>::values) names.emplace_back(e.name);
    return names;
}

// One fresh state object per value name whose class prefix + name is registered: the
// toolkit's classes first, then the game's, which replace them. Values without a class get no
// entry.
template <class TState>
std::map<std::string, std::unique_ptr<TState>> ToClass(const std::vector<std::string>& names,
                                                       const std::string& prefixName) {
    std::map<std::string, std::unique_ptr<TState>> out;
    for (StateRegistry* registry : {&StateRegistry::toolkit(), &StateRegistry::game()}) {
        for (const std::string& name : names) {
            const StateRegistry::Factory* factory = registry->find(prefixName + name);
            if (!factory) continue;
            std::unique_ptr<StateBase> made = (*factory)();
            if (auto* typed = dynamic_cast<TState*>(made.get())) {
                made.release();
                out[name].reset(typed);
            }
        }
    }
    return out;
}

}  // namespace Tamsel::TamselExtensions
