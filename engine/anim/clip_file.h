#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

class JsonReader;

// Clip files (JSON):
//   { "name": "Walk", "length": 1.0, "loop": true,
//     "rootHeight": [ {"time": 0, "value": 0.0}, ... ],            (optional)
//     "bones": { "mixamorig:LeftUpLeg": [ {"time": 0, "euler": [x, y, z]}, ... ], ... } }
// Euler angles are degrees in the engine's convention and offset the bone's rest rotation;
// key times are seconds, ascending, within [0, length].
struct ClipLoadResult {
    std::shared_ptr<AnimationClip> clip;  // null when the file cannot be used at all
    std::vector<std::string> errors;
};

ClipLoadResult loadAnimationClip(const std::string& path);
// The same from parsed JSON; errors go to the reader.
std::shared_ptr<AnimationClip> readAnimationClip(const nlohmann::json& doc, JsonReader& reader);

}  // namespace engine
