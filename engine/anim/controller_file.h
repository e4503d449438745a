#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/controller.h"

namespace engine {

// Controller files (JSON). Clip paths are relative to the controller file; states name clips
// by the clip's own "name".
//   { "parameters": [ {"name": "Idle", "type": "float", "default": 0},
//                     {"name": "Bash", "type": "trigger"}, ... ],      types: float int bool
//                     trigger
//     "clips": [ "idle.clip.json", ... ],
//     "layers": [ {
//       "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [
//         { "name": "Idle", "speed": 1, "speedParameter": "...", "loop": true,
//           "clip": "Idle"                                          one clip, or a 1D blend:
//           "blend": { "parameter": "Idle",
//                      "children": [ {"clip": "Walk", "threshold": 1, "speed": 1}, ... ] },
//           "behaviours": [ {"type": "SomeBehaviour", "fields": { ... }} ],
//           "transitions": [ TRANSITION, ... ] } ],
//       "anyState": [ TRANSITION, ... ] } ] }
//   TRANSITION: { "to": "Bash", "conditions": [ {"parameter": "Bash"},
//                   {"parameter": "Idle", "mode": "greater", "threshold": 0.1} ],
//                 "exitTime": 0.9, "duration": 0.1, "offset": 0, "canTransitionToSelf": false }
// Condition modes: "true" (bool or trigger; the default for both), "false" (bool), "greater",
// "less", "equals", "notEqual" (int or float). "exitTime" (normalized) is optional, but a
// transition needs it or a condition. "duration" is in seconds.
struct ControllerLoadResult {
    std::shared_ptr<AnimatorController> controller;  // null when the file cannot be used
    std::vector<std::string> errors;
};

// Loads the clip at a resolved path, appending its errors; the asset cache plugs in here.
using ClipProvider = std::function<std::shared_ptr<const AnimationClip>(
    const std::string& path, std::vector<std::string>& errors)>;

ControllerLoadResult loadAnimatorController(const std::string& path,
                                            const ClipProvider& clips = {});

}  // namespace engine
