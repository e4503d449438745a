#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/jobs/transform_access_array.h"
#include "toolkit/jobs/xorshift32.h"

// Records of the shuffling jobs: collect access handles, then permute them.
namespace Tamsel {

// Reorders items by a permutation that depends only on seed and the count: from the last
// index down, index i swaps with the one drawn from the xorshift hash of (i + seed). The
// pass is sequential because swaps made in parallel could lose or duplicate items.
template <class T>
void SeededPermute(std::span<T> items, int seed) {
    for (std::size_t i = items.size(); i-- > 1;) {
        const std::uint32_t hash =
            XorShift32::Step(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(seed));
        std::swap(items[i], items[hash % (i + 1)]);
    }
}

// Writes the access handle of transform i into result[i].
struct TransformAccessListJob {
    std::span<engine::TransformAccess> result;

    void Execute(std::size_t index, engine::TransformAccess& transform) const {
        result[index] = transform;
    }
};

// result = list in an order shuffled with seed.
struct RandomTransformListJob {
    int seed = 1987;
    std::span<const engine::TransformAccess> list;
    std::span<engine::TransformAccess> result;

    void Execute() const;
};

// result = array in an order shuffled with seed, the same order RandomTransformListJob gives
// for as many items.
template <class T>
struct RandomListJob {
    int seed = 1987;
    std::span<const T> array;
    std::span<T> result;

    void Execute() const {
        for (std::size_t i = 0; i < array.size(); ++i) result[i] = array[i];
        SeededPermute(result.first(array.size()), seed);
    }
};

inline void RandomTransformListJob::Execute() const {
    RandomListJob<engine::TransformAccess>{seed, list, result}.Execute();
}

}  // namespace Tamsel
