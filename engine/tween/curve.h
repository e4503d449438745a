#pragma once
#include <vector>

namespace engine {

// One key of an editor curve: a value at a time, with the slopes going in and out of it.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve, evaluated as the level editor draws it: cubic Hermite between
// neighbouring keys, flat before the first key and after the last, constant with a single
// key and zero with none. An infinite tangent makes the segment a step (the left key's
// value until the right key). Keys are kept in ascending time.
struct Curve {
    std::vector<CurveKey> keys;

    float evaluate(float time) const;
    // Time of the last key (0 when empty): the length an ease curve is played over.
    float duration() const { return keys.empty() ? 0 : keys.back().time; }
    bool empty() const { return keys.empty(); }

    // Straight line from (0, from) to (1, to).
    static Curve linear(float from = 0, float to = 1);
};

}  // namespace engine
