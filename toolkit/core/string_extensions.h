#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

// Text helpers: log colouring and clock formatting.
namespace Tamsel::TamselStringExtensions {

// Wraps text in rich-text colour markup: "<color=#RRGGBB>text</color>". Channels are in
// [0, 1] (clamped); alpha is not written.
std::string AddColor(std::string_view text, const glm::vec4& color);
std::string AddColor(std::string_view text, const glm::vec3& color);

// Whole minutes, ":", whole seconds, each through AddZero ("02:05" for 125.7). The seconds
// keep the sign of time, so a negative time reads like "-1:-30".
std::string FormatMinutes(float time);

// n in decimal, with a leading "0" for 0 to 9.
std::string AddZero(int n);

}  // namespace Tamsel::TamselStringExtensions
