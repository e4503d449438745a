#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the key at or before t, and the blend factor towards the next key. A time that is
// not a number reads as the first key, so no time can lead past the keys.
template <class Times>
std::pair<size_t, float> findSpan(const Times& times, float t) {
    if (times.size() < 2 || !(t > times.front())) return {0, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 0.0f};
    auto it = std::upper_bound(times.begin(), times.end(), t);
    size_t i = static_cast<size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    float f = span > 0 ? (t - times[i]) / span : 0.0f;
    return {i, f};
}

}  // namespace

Quat RotationTrack::sample(float t) const {
    if (values.empty()) return identityQuat();
    auto [i, f] = findSpan(times, t);
    if (f <= 0.0f || i + 1 >= values.size()) return values[i];
    return glm::slerp(values[i], values[i + 1], f);
}

float FloatTrack::sample(float t) const {
    if (values.empty()) return 0.0f;
    auto [i, f] = findSpan(times, t);
    if (f <= 0.0f || i + 1 >= values.size()) return values[i];
    return values[i] + (values[i + 1] - values[i]) * f;
}

float AnimationClip::localTime(float seconds) const {
    if (!(length > 0.0f) || !std::isfinite(seconds)) return 0.0f;
    if (!loop) return std::clamp(seconds, 0.0f, length);
    float t = std::fmod(seconds, length);
    return t < 0 ? t + length : t;
}

}  // namespace engine
