#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A bone's rotation keys. Each key is an offset from the bone's rest rotation
// (local = rest * key), so a bone without keys keeps its rest pose.
struct RotationTrack {
    std::string bone;
    std::vector<float> times;  // ascending, seconds
    std::vector<Quat> values;

    Quat sample(float t) const;
};

// Vertical offset of the skeleton's root bone from its rest position (crouching, kneeling).
struct FloatTrack {
    std::vector<float> times;
    std::vector<float> values;

    bool empty() const { return times.empty(); }
    float sample(float t) const;
};

// An animation as data: per-bone rotation keys, the root's height, a length and a loop flag.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<RotationTrack> tracks;
    FloatTrack rootHeight;

    // Clip-local time for a play position in seconds: wrapped when looping, else clamped.
    float localTime(float seconds) const;
};

}  // namespace engine
