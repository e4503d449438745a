#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graph/graph.h"

namespace engine::graph {

// Reads the file's default for an input of the given type into out. Returns false with the
// reason when the JSON does not fit the type. Forms: null; true/false; numbers; strings;
// [x, y(, z(, w))] for vectors; arrays for lists; {"object": "path"} for scene objects
// (object inputs also take the path as a plain string); {"vector": [...]} for a vector on
// an input of any type.
bool readFileDefault(const nlohmann::json& j, ValueType type, FileDefault& out,
                     std::string& reason);

}  // namespace engine::graph
