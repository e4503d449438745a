#pragma once
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

// Draws from the engine's global generator.
namespace Tamsel::TamselExtensions {

// Index uniform in [min(start, count), count); throws std::out_of_range when there is none.
template <class T>
const T& Rand(const std::vector<T>& list, int start = 0) {
    const int count = static_cast<int>(list.size());
    const int from = std::min(start, count);
    if (from >= count) throw std::out_of_range("Rand: no element at or after the start index");
    return list[static_cast<size_t>(engine::Random::range(from, count))];
}

// Index uniform in [0, min(end, count)); 0 when that bound is 0.
template <class T>
const T& RandToEnd(const std::vector<T>& list, int end = 0) {
    if (list.empty()) throw std::out_of_range("RandToEnd: empty list");
    const int bound = std::min(end, static_cast<int>(list.size()));
    return list[static_cast<size_t>(bound <= 0 ? 0 : engine::Random::range(0, bound))];
}

// Uniform between range.x and range.y, both included.
inline float Rand(const engine::Vec2& range) {
    return engine::Random::range(range.x, range.y);
}
inline float RandomBetween(const engine::Vec2& range) {
    return Rand(range);
}

// (a, 0, b) with a drawn before b, each in [-f, f].
inline engine::Vec3 RandomVector3NoY(float f) {
    float a = engine::Random::range(-f, f);
    float b = engine::Random::range(-f, f);
    return {a, 0, b};
}

}  // namespace Tamsel::TamselExtensions
