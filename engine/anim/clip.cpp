#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A time that is not a number reads as the first key, so no time can lead past the keys.
KeySpan findKeySpan(std::span<const float> times, float t) {
    if (times.size() < 2 || !(t > times.front())) return {0, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 0.0f};
    auto it = std::upper_bound(times.begin(), times.end(), t);
    size_t i = static_cast<size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    float f = span > 0 ? (t - times[i]) / span : 0.0f;
    return {i, f};
}

Quat RotationTrack::sampleAt(KeySpan span) const {
    if (values.empty()) return identityQuat();
    // Fewer values than times (a track built by hand) hold the last value.
    const size_t i = std::min(span.key, values.size() - 1);
    if (span.blend <= 0.0f || i + 1 >= values.size()) return values[i];
    return glm::slerp(values[i], values[i + 1], span.blend);
}

float FloatTrack::sample(float t) const {
    if (values.empty()) return 0.0f;
    auto [key, f] = findKeySpan(times, t);
    const size_t i = std::min(key, values.size() - 1);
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
