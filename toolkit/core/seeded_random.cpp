#include "toolkit/core/seeded_random.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <stdexcept>

namespace Tamsel {

namespace {

// The table arithmetic wraps around on overflow (a very large seed makes table[55]
// negative); unsigned arithmetic gives that wrap without undefined behaviour.
std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
    // Build the table from the seed in a scattered order.
    const std::int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    std::int32_t mj = wrapSub(seedConstant, subtraction);
    table_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        table_[ii] = mk;
        mk = wrapSub(mj, mk);
        if (mk < 0) mk = wrapAdd(mk, modulus);
        mj = table_[ii];
    }

    // Warm it up: four rounds of subtracting the entry 31 places on.
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i < 56; ++i) {
            table_[i] = wrapSub(table_[i], table_[1 + (i + 30) % 55]);
            if (table_[i] < 0) table_[i] = wrapAdd(table_[i], modulus);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

SeededRandom::SeededRandom() : SeededRandom(clockSeed()) {}

std::int32_t SeededRandom::clockSeed() {
    static std::atomic<std::uint32_t> calls{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<std::uint64_t>(ticks) ^
                       (static_cast<std::uint64_t>(calls.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
}

std::int32_t SeededRandom::raw() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    std::int32_t r = wrapSub(table_[inext_], table_[inextp_]);
    if (r == modulus) --r;
    if (r < 0) r = wrapAdd(r, modulus);
    table_[inext_] = r;
    return r;
}

std::int32_t SeededRandom::Next() {
    return raw();
}

std::int32_t SeededRandom::Next(std::int32_t max) {
    if (max < 0) throw std::out_of_range("SeededRandom::Next: max must not be negative");
    return static_cast<std::int32_t>(sample() * max);
}

std::int32_t SeededRandom::Next(std::int32_t min, std::int32_t max) {
    if (min > max) throw std::out_of_range("SeededRandom::Next: min must not exceed max");
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range <= INT32_MAX) return static_cast<std::int32_t>(sample() * range) + min;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(sampleForLargeRange() * range) +
                                     min);
}

double SeededRandom::NextDouble() {
    return sample();
}

double SeededRandom::sampleForLargeRange() {
    // One raw value gives only 31 bits; a second one picks the sign to cover the wider range.
    std::int32_t result = raw();
    if (raw() % 2 == 0) result = -result;
    double d = result;
    d += INT32_MAX - 1;
    d /= 2.0 * static_cast<std::uint32_t>(INT32_MAX) - 1;
    return d;
}

}  // namespace Tamsel
