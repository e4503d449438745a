#pragma once
#include <string_view>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

// The object that a variable of the active scene holds ("UI", "PlayerController"), or
// nothing when the variable is missing or holds something else.
engine::SceneObject* SceneVariableObject(engine::Runtime& runtime, std::string_view name);
