#pragma once
#include <cstdint>

namespace Tamsel {

// The 32-bit xorshift generator of the job helpers (shifts 13, 17, 5). A draw returns the
// state before the step. A zero state stays zero, so every draw of it is 0.
struct XorShift32 {
    std::uint32_t state = 0;

    XorShift32() = default;
    // The state starts one step past the seed.
    explicit constexpr XorShift32(std::uint32_t seed) : state(Step(seed)) {}

    static constexpr std::uint32_t Step(std::uint32_t x) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    constexpr std::uint32_t NextState() {
        const std::uint32_t drawn = state;
        state = Step(state);
        return drawn;
    }

    // Uniform in [0, 1): the top 23 bits of a draw over 2^23.
    constexpr float NextFloat() {
        return static_cast<float>(NextState() >> 9) * (1.0f / 8388608.0f);
    }
};

}  // namespace Tamsel
