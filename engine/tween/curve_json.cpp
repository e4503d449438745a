/*
 * Converts curves to and from JSON through nlohmann's to_json and from_json hooks, with the key
 * vector converted element by element by the CurveKey pair. Names it does not know are ignored.
 */
#include "engine/tween/curve_json.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// JSON has no infinity: a stepped key's infinite tangent is written as null.
float readTangent(const nlohmann::json& key, const char* name) {
    auto it = key.find(name);
    if (it == key.end()) return 0;
    if (it->is_null()) return std::numeric_limits<float>::infinity();
    return it->get<float>();
}

}  // namespace

void to_json(nlohmann::json& j, const CurveKey& key) {
    // An infinite tangent stays infinite in j and becomes null only when the library dumps it as
    // text, so readTangent has to accept both.
    j = {{"time", key.time},
         {"value", key.value},
         {"inTangent", key.inTangent},
         {"outTangent", key.outTangent}};
}

void from_json(const nlohmann::json& j, CurveKey& key) {
    key.time = j.at("time").get<float>();
    key.value = j.at("value").get<float>();
    key.inTangent = readTangent(j, "inTangent");
    key.outTangent = readTangent(j, "outTangent");
}

void to_json(nlohmann::json& j, const Curve& curve) {
    j = {{"keys", curve.keys}};
}

void from_json(const nlohmann::json& j, Curve& curve) {
    curve.keys = j.at("keys").get<std::vector<CurveKey>>();
    // The sort is stable because the order of keys with equal times decides the value on each side
    // of a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

}  // namespace engine
