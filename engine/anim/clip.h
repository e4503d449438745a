#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Where a time falls among ascending key times: the key at or before it, and how far it is
// on towards the next key (0 on the key).
struct KeySpan {
    size_t key = 0;
    float blend = 0;
};
KeySpan findKeySpan(std::span<const float> times, float t);

// A bone's rotation keys. Each key is an offset from the bone's rest rotation
// (local = rest * key), so a bone without keys keeps its rest pose.
struct RotationTrack {
    std::string bone;
    std::vector<float> times;  // ascending, seconds
    std::vector<Quat> values;

    // What slerp works out for every sample between two neighbouring keys, worked out once
    // (prepare()): the angle between them, its sine, and whether the second is taken
    // negated (the short way round) or the two are close enough to blend linearly.
    struct Segment {
        float angle = 0;
        float sinAngle = 0;
        bool negate = false;
        bool linear = true;
    };
    std::vector<Segment> segments;  // one per pair of neighbouring values, or none

    // Fills segments from values; again after the values change. Sampling gives the same
    // rotations with or without it, only faster with.
    void prepare();
    Quat sample(float t) const { return sampleAt(findKeySpan(times, t)); }
    // The rotation at a span of these times (tracks with the same key times share it).
    Quat sampleAt(KeySpan span) const;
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
