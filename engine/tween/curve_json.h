#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/tween/curve.h"

namespace engine {

// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}. Tangents may be
// left out (0); an infinite (stepped) tangent is stored as null. Reading throws nlohmann::json
// errors for missing or mistyped fields; keys are sorted by time so a hand-edited file cannot break
// evaluation.
void to_json(nlohmann::json& j, const CurveKey& key);
void from_json(const nlohmann::json& j, CurveKey& key);
void to_json(nlohmann::json& j, const Curve& curve);
void from_json(const nlohmann::json& j, Curve& curve);

}  // namespace engine
