#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/graph/graph.h"

namespace engine::graph {

// Graph files are JSON:
//
//   {
//     "nodes": [
//       {"id": "start", "type": "OnStart"},
//       {"id": "ready", "type": "SetSceneVariable", "defaults": {"name": "GameType", "value":
//       true}},
//       {"id": "fade", "type": "DoPageFade", "settings": {"type": "Out", "ease": "InQuad"},
//        "defaults": {"target": {"object": "UIMapNew/Start"}, "immediately": false}}
//     ],
//     "connections": [
//       {"from": "start.trigger", "to": "ready.enter"},
//       {"from": "ready.exit", "to": "fade.enter"}
//     ]
//   }
//
// - A node has an "id" (unique in the file, without dots), a registered "type", optional
//   "settings" (read by the type: enums by name or number, eases by name) and optional
//   "defaults" for its unconnected value inputs, by port name.
// - A connection runs "from" an output "to" an input, each written "node.port": control
//   outputs to control inputs (an output leads to one input; an input may have many coming
//   in), value outputs to value inputs (an input reads one output; an output may feed many).
// - Defaults: null, true/false, numbers, strings, [x, y(, z(, w))] vectors, arrays for lists,
//   {"object": "path"} for scene objects (object inputs also take the bare path). Paths:
//   "self", "./Child/Grandchild" below the machine's object, "Root/Child" from a root object
//   of the scene (a lone name that is no root finds any object so named).
//
// Faults are reported one line each as "file: /json/pointer: reason" and what they touch is
// left out (a bad default keeps the type's default); the rest of the graph loads.

// Null when the file cannot be read or is not a graph at all.
std::shared_ptr<const Graph> loadGraphFile(const std::string& path);
std::shared_ptr<const Graph> parseGraph(std::string_view text, const std::string& file);
std::shared_ptr<const Graph> buildGraph(const nlohmann::json& document, const std::string& file);

}  // namespace engine::graph
