#pragma once
#include <array>
#include <cstdint>

namespace Tamsel {

// Knuth's subtractive generator in the Numerical Recipes ran3 form. Orders made from a seed
// (the level table, the rival names) must be the same on every device and run, so every
// step is reproduced exactly, including the 32-bit wrap-around of the table arithmetic.
class SeededRandom {
  public:
    static constexpr std::int32_t modulus = 2147483647;
    static constexpr std::int32_t seedConstant = 161803398;

    explicit SeededRandom(std::int32_t seed);
    // Seeded from the clock; two generators made in a row still get different seeds.
    SeededRandom();

    // The next raw value, in [0, modulus).
    std::int32_t Next();
    // Uniform in [0, max), 0 when max is 0; throws std::out_of_range for a negative max.
    std::int32_t Next(std::int32_t max);
    // Uniform in [min, max), min when they are equal; throws std::out_of_range when
    // min > max. Ranges wider than the modulus combine two raw values.
    std::int32_t Next(std::int32_t min, std::int32_t max);
    // Uniform in [0, 1): the raw value scaled by 1 / modulus.
    double NextDouble();

    // A seed that differs between calls, for the unseeded constructor and mixed shuffles.
    static std::int32_t clockSeed();

  private:
    std::int32_t raw();
    double sample() { return raw() * (1.0 / modulus); }
    double sampleForLargeRange();

    std::array<std::int32_t, 56> table_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace Tamsel
