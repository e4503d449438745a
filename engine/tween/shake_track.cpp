/*
 * Plays a random shake in two stages: begin records the origin and draws the whole chain of
 * offsets, and apply then only interpolates along that chain. Until begin has filled the chain,
 * apply writes nothing.
 */
#include "engine/tween/shake_track.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {

namespace {

// v turned by up to maxDegrees about a random axis square to it.
Vec3 turnAway(const Vec3& v, float maxDegrees) {
    // The cross product vanishes when the random vector is nearly parallel to v, hence the
    // retries; after eight v is returned unturned.
    Vec3 axis = glm::cross(v, Random::onUnitSphere());
    for (int tries = 0; glm::length(axis) < 1e-4f && tries < 8; ++tries) {
        axis = glm::cross(v, Random::onUnitSphere());
    }
    if (glm::length(axis) < 1e-4f) return v;
    return angleAxis(Random::range(-maxDegrees, maxDegrees), glm::normalize(axis)) * v;
}

}  // namespace

void ShakeTrack::begin() {
    origin_ = get_ ? get_() : Vec3(0, 0, 0);
    // Vibrato 10 over 0.5 seconds gives 5 offsets. The minimum of 2 keeps one real shake before
    // the closing zero, and count - 1 above zero for the division below.
    const int count = std::max(2, static_cast<int>(settings_.vibrato * settings_.duration));
    const float randomness = std::clamp(settings_.randomness, 0.0f, 180.0f);
    offsets_.assign(static_cast<size_t>(count), Vec3(0, 0, 0));
    Vec3 direction = Random::onUnitSphere();
    for (int k = 0; k + 1 < count; ++k) {
        if (k > 0) direction = turnAway(-direction, randomness);
        const float fade = settings_.fadeOut ? 1 - static_cast<float>(k) / (count - 1) : 1;
        Vec3 offset = direction * settings_.strength * fade;
        if (settings_.snapping) offset = glm::round(offset);
        offsets_[static_cast<size_t>(k)] = offset;
    }
}

void ShakeTrack::apply(float progress) {
    if (!set_ || offsets_.empty()) return;
    const float count = static_cast<float>(offsets_.size());
    // A NaN progress (a tween of zero length) reads as the start.
    const float along = (progress > 0 ? std::min(progress, 1.0f) : 0.0f) * count;
    // At progress 1 along equals the count, so the index is held at the last offset and the
    // fraction becomes 1. With 5 offsets, progress 0.5 gives 2.5: halfway from offset 1 to offset
    // 2.
    const size_t k = std::min(static_cast<size_t>(along), offsets_.size() - 1);
    const Vec3 from = k == 0 ? Vec3(0, 0, 0) : offsets_[k - 1];
    const Vec3 offset = from + (offsets_[k] - from) * (along - static_cast<float>(k));
    set_(origin_ + offset);
}

}  // namespace engine
