/*
 * Splits elapsed time among sections without counting any moment twice, by charging the time since
 * the last mark to the open section at each switch.
 */
#include "engine/core/frame_profile.h"

namespace engine {

void FrameProfile::reset() {
    spent_.fill(Clock::duration::zero());
    frames_ = 0;
    mark_ = Clock::now();
}

double FrameProfile::sectionSeconds(size_t section) const {
    if (section >= kSections) return 0;
    return std::chrono::duration<double>(spent_[section]).count();
}

double FrameProfile::totalSeconds() const {
    Clock::duration sum{};
    for (const auto& d : spent_) sum += d;
    return std::chrono::duration<double>(sum).count();
}

void FrameProfile::charge(Clock::time_point now) {
    if (open_ != kNone) spent_[open_] += now - mark_;
    mark_ = now;
}

size_t FrameProfile::enter(size_t section) {
    charge(Clock::now());
    size_t was = open_;
    open_ = section;
    return was;
}

// Takes the value enter() returned, so sections nest: A interrupted by B from 2 to 5 ms and left
// at 6 is charged 3 ms.
void FrameProfile::leave(size_t resumed) {
    charge(Clock::now());
    open_ = resumed;
}

}  // namespace engine
