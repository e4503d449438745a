#pragma once
#include <span>

namespace engine {

// Weights of a 1D blend: the two clips whose thresholds bracket the value share it linearly;
// below the first or above the last threshold that clip plays alone. Thresholds ascend.
void blendWeights1D(std::span<const float> thresholds, float value, std::span<float> weights);

}  // namespace engine
