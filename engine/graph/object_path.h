#pragma once
#include <string_view>

namespace engine {
class SceneObject;
}

namespace engine::graph {

// Finds an object by a path of names: "./A/B" starts below `from`; otherwise the first name
// is a root object of from's scene (then of the objects kept across scene loads), or any
// object of that name when no root has it. Inactive objects are found too.
SceneObject* findObjectByPath(SceneObject& from, std::string_view path);

}  // namespace engine::graph
