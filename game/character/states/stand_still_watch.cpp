#include "game/character/states/stand_still_watch.h"

#include <glm/gtx/norm.hpp>

#include "toolkit/core/common_tamsel.h"

const engine::WaitSeconds& StandStillWatch::Wait() const {
    return Tamsel::CommonTamsel::GetWait(firstTime ? kFirstLook : kLookPeriod);
}

bool StandStillWatch::StoodStill(const engine::Vec3& position, float stillDistance) {
    const float moved = glm::distance2(oldPosition, position);
    if (firstTime && moved < kUnmoved) return false;
    firstTime = false;
    // A still distance of zero asks for the holder not to have moved at all.
    const float limit = stillDistance > 0 ? stillDistance * stillDistance : kUnmoved;
    if (moved < limit) return true;
    oldPosition = position;
    return false;
}
