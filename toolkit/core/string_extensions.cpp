/*
 * Builds display strings: rich-text colour markup and minute:second clocks. Both turn floats into
 * integers through helpers that first deal with values an int cannot hold.
 */
#include "toolkit/core/string_extensions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Tamsel::TamselStringExtensions {

namespace {

// Rounds half to even, as the colour conversion of the original platform does.
int toByte(float channel) {
    // std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(channel)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Saturates instead of overflowing for times no clock shows (infinite, not a number).
int floorToInt(float value) {
    if (std::isnan(value)) return 0;
    // Done in double because INT_MAX has no exact float value: it would round up to 2147483648,
    // which overflows the cast.
    const double floored = std::floor(static_cast<double>(value));
    return static_cast<int>(
        std::clamp(floored, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::string AddColor(std::string_view text, const glm::vec4& color) {
    // Six hex digits and the terminator.
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", toByte(color.x), toByte(color.y),
                  toByte(color.z));
    std::string result = "<color=#";
    result += hex;
    result += '>';
    result += text;
    result += "</color>";
    return result;
}

std::string AddColor(std::string_view text, const glm::vec3& color) {
    return AddColor(text, glm::vec4(color, 1.0f));
}

std::string FormatMinutes(float time) {
    std::string result = AddZero(floorToInt(time / 60.0f));
    result += ':';
    // For infinite time fmod gives NaN, which becomes 0, so the result is "2147483647:00".
    result += AddZero(floorToInt(std::fmod(time, 60.0f)));
    return result;
}

std::string AddZero(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n <= 9) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace Tamsel::TamselStringExtensions
