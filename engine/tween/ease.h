#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The standard easing functions, named as level files and graphs store them ("OutQuad").
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1; back and elastic overshoot in between.
float evaluateEase(Ease ease, float t);

const char* easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine
