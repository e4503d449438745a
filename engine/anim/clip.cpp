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

void RotationTrack::prepare() {
    segments.assign(values.empty() ? 0 : values.size() - 1, {});
    for (size_t i = 0; i < segments.size(); ++i) {
        // As glm::slerp works it out.
        Segment& s = segments[i];
        float cosTheta = glm::dot(values[i], values[i + 1]);
        s.negate = cosTheta < 0.0f;
        if (s.negate) cosTheta = -cosTheta;
        s.linear = cosTheta > 1.0f - glm::epsilon<float>();
        if (!s.linear) {
            s.angle = std::acos(cosTheta);
            s.sinAngle = std::sin(s.angle);
        }
    }
}

Quat RotationTrack::sampleAt(KeySpan span) const {
    if (values.empty()) return identityQuat();
    // Fewer values than times (a track built by hand) hold the last value.
    const size_t i = std::min(span.key, values.size() - 1);
    if (span.blend <= 0.0f || i + 1 >= values.size()) return values[i];
    const Quat& x = values[i];
    const Quat& y = values[i + 1];
    if (segments.size() + 1 != values.size() || segments[i].linear)
        return glm::slerp(x, y, span.blend);
    // glm::slerp's own arithmetic, with what depends on the keys alone worked out already.
    const Segment& s = segments[i];
    const float a = span.blend;
    const Quat z = s.negate ? -y : y;
    return (std::sin((1.0f - a) * s.angle) * x + std::sin(a * s.angle) * z) / s.sinAngle;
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
