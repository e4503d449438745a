/*
 * Computes eased progress from linear progress with one formula per Ease, and translates eases to
 * and from their stored names. Each Out form is its In form mirrored, 1 - in(1 - t), and the InOut
 * forms play a rising half up to t = 0.5 and its mirror after it. Nothing here keeps state. The
 * input is not clamped in general; only the exponential and elastic cases pin ends.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness that meet at height 1. Each later piece is centred on its own
// span and raised to its lowest point: the second runs from 1/d to 2/d, so at either edge it gives
// n * (0.5/d)^2 + 0.75 = 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inBounce(float t) {
    return 1 - outBounce(1 - t);
}

// The decaying sine of the elastic eases; s shifts the wave so it passes 1 at the end.
float elasticWave(float t, float period) {
    // A quarter period turns the sine into a negative cosine, which is -1 at t = 0. That makes
    // OutElastic start at 1 - 1 = 0 and InElastic arrive at 1.
    const float s = period / 4;
    return std::sin((t - s) * (2 * kPi) / period);
}

// Indexed by the numeric value of Ease, so the order must match the enum exactly; a new ease goes
// into both at the same place, and the array size grows with it.
constexpr std::array<const char*, 25> kNames = {
    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",
    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",
    "InSine",     "OutSine",      "InOutSine", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",   "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

}  // namespace

float evaluateEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            // Both halves give 0.5 at the middle: 8 * 0.0625 on the left and 1 - 8 * 0.0625 on the
            // right.
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(kPi * t));
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to
            // exactly 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                            : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InBack: {
            const float s = kBackOvershoot;
            // Negative while t is below s / (s + 1), about 0.63; the dip reaches roughly -0.1
            // before the value climbs to 1.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = kBackOvershoot;
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too; the larger s brings
            // it back to about 0.1.
            const float s = kBackOvershoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * u * u * ((s + 1) * u - s);
            }
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return -std::pow(2.0f, 10 * (t - 1)) * elasticWave(t - 1, kElasticPeriod);
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::pow(2.0f, -10 * t) * elasticWave(t, kElasticPeriod) + 1;
        case Ease::InOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            const float period = kElasticPeriod * 1.5f;
            // u runs from -1 to 1 and the halves meet at u = 0, where the wave is -1: 0.5 from the
            // left and -0.5 + 1 from the right.
            const float u = 2 * t - 1;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * elasticWave(u, period);
            return 0.5f * std::pow(2.0f, -10 * u) * elasticWave(u, period) + 1;
        }
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * inBounce(2 * t) : 0.5f * outBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value outside the enum, which then eases linearly, matching the name
    // easeName gives it.
    return t;
}

const char* easeName(Ease ease) {
    // A negative value turns into a huge size_t, so the one upper bound check covers both
    // directions.
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is exact, including case; an unknown name yields nullopt and leaves the fallback
    // to the caller.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
