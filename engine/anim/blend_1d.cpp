/*
 * Clears the weights, then sets one or two that sum to 1; weights needs at least as many entries
 * as thresholds.
 */
#include "engine/anim/blend_1d.h"

namespace engine {

void blendWeights1D(std::span<const float> thresholds, float value, std::span<float> weights) {
    const size_t n = thresholds.size();
    for (size_t i = 0; i < n; ++i) weights[i] = 0;
    if (n == 0) return;
    if (value <= thresholds[0]) {
        weights[0] = 1;
        return;
    }
    if (value >= thresholds[n - 1]) {
        weights[n - 1] = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        float a = thresholds[i], b = thresholds[i + 1];
        if (value >= a && value <= b) {
            // Thresholds 0, 2, 6 and value 3 give f = 0.25, so the weights are 0, 0.75, 0.25.
            float f = b > a ? (value - a) / (b - a) : 0.0f;
            weights[i] = 1 - f;
            weights[i + 1] = f;
            return;
        }
    }
}

}  // namespace engine
