#pragma once
#include <array>
#include <chrono>
#include <string_view>

#include "engine/core/frame_schedule.h"

namespace engine {

// Accumulates wall time per slot of the frame schedule while switched on, plus "other": the
// frame's own work outside the slots (starts, the accumulator). Sections nest: time spent in
// an inner section is charged to it alone, so the sections add up to the frames' time. Off, a
// scope costs one test of a flag.
class FrameProfile {
  public:
    static constexpr size_t kSections = kSlotCount + 1;
    static constexpr size_t kOther = kSlotCount;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Forgets what was measured (keeps the switch as it is).
    void reset();

    // Seconds charged since the last reset.
    double seconds(Slot s) const { return sectionSeconds(static_cast<size_t>(s)); }
    double otherSeconds() const { return sectionSeconds(kOther); }
    double totalSeconds() const;
    // Frames begun while switched on since the last reset.
    long frames() const { return frames_; }
    void frameBegun() {
        if (enabled_) ++frames_;
    }

    class Scope {
      public:
        Scope(FrameProfile& profile, Slot slot) : Scope(profile, static_cast<size_t>(slot)) {}
        // The frame's own work, charged to "other".
        static Scope other(FrameProfile& profile) { return Scope(profile, kOther); }
        ~Scope() {
            if (profile_) profile_->leave(saved_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Scope(FrameProfile& profile, size_t section)
            : profile_(profile.enabled_ ? &profile : nullptr) {
            if (profile_) saved_ = profile_->enter(section);
        }
        FrameProfile* profile_;
        size_t saved_ = kNone;
    };

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kNone = kSections;

    double sectionSeconds(size_t section) const;
    // Charges the open section up to now and opens s; returns the section that was open.
    size_t enter(size_t section);
    void leave(size_t resumed);
    void charge(Clock::time_point now);

    bool enabled_ = false;
    size_t open_ = kNone;
    Clock::time_point mark_{};
    std::array<Clock::duration, kSections> spent_{};
    long frames_ = 0;
};

}  // namespace engine
