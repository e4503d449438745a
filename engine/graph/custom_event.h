#pragma once
#include <array>
#include <span>
#include <string_view>

#include "engine/graph/value.h"

namespace engine::graph {

// Custom events: named events with arguments sent to one object, heard by the custom
// event nodes of the live graph machines on it.
//
//     CustomEvent::trigger(uiMap, "GameEnd", win);
struct CustomEvent {
    static void trigger(SceneObject* target, std::string_view name, std::span<const Value> args);

    template <class... Args>
    static void trigger(SceneObject* target, std::string_view name, Args&&... args) {
        std::array<Value, sizeof...(Args)> values{Value(std::forward<Args>(args))...};
        trigger(target, name, std::span<const Value>(values.data(), values.size()));
    }
};

}  // namespace engine::graph
