/*
 * Turns each Euler angle by a change fixed in begin(), rebuilding the quaternion on every apply().
 */
#include "engine/tween/tween_track.h"

namespace engine {

void EulerTrack::begin() {
    start_ = get_ ? eulerFromQuat(get_()) : Vec3(0, 0, 0);
    // The remainder lies within -180 to 180: from 350 to 10 degrees, -340 becomes +20.
    for (int i = 0; i < 3; ++i) change_[i] = std::remainder(end_[i] - start_[i], 360.0f);
}

void EulerTrack::apply(float progress) {
    if (set_) set_(quatFromEuler(start_ + change_ * progress));
}

}  // namespace engine
