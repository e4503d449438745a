#pragma once
#include "engine/core/math.h"
#include "engine/routine/routine_waits.h"

// Watches a holder's position at intervals to tell when it has stood still: the catch and
// the hammer end that way. Until the holder first moves at all, the looks are farther apart
// and do not count, so standing there right after picking something up does not end it.
class StandStillWatch {
  public:
    explicit StandStillWatch(const engine::Vec3& start) : oldPosition(start) {}

    bool firstTime = true;
    engine::Vec3 oldPosition;

    // What to wait before the next look.
    const engine::WaitSeconds& Wait() const;
    // One look: true when the holder moved less than stillDistance since the last look that
    // counted. Otherwise the position is remembered for the next one.
    bool StoodStill(const engine::Vec3& position, float stillDistance);

    static constexpr float kFirstLook = 0.5f;
    static constexpr float kLookPeriod = 0.25f;
    // Below this squared distance the holder has not moved at all.
    static constexpr float kUnmoved = 1e-10f;
};
