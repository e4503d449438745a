#pragma once
#include <array>
#include <chrono>
#include <string_view>

namespace engine {

// What a frame's wall time is spent on: the runtime's phases (same order and values as
// Phase), the component hooks between them, and services that share a phase with others.
enum class ProfileSection {
    Input,
    PhysicsStepBegin,
    Motors,
    PhysicsWorld,
    PhysicsEvents,
    AfterPhysicsStep,
    Routines,
    Tweens,
    Animation,
    Draw,
    EndOfFrame,
    PhysicsStepHooks,  // components' per-physics-step hooks
    FrameHooks,        // components' per-frame hooks
    AfterUpdateHooks,  // components' after-update hooks
    Navigation,        // the crowd step, inside the Routines phase
    Puppet,            // ragdoll puppets following the animation, around the world step
    Other,             // the frame's own work: starts, deferred destruction, scene loads
    Count
};

std::string_view profileSectionName(ProfileSection s);

// Accumulates wall time per section while switched on. Sections nest: time spent in an
// inner section is charged to it alone, so the sections add up to the frames' time. Off, a
// scope costs one test of a flag.
class FrameProfile {
  public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Forgets what was measured (keeps the switch as it is).
    void reset();

    // Seconds charged to the section since the last reset.
    double seconds(ProfileSection s) const;
    double totalSeconds() const;
    // Frames begun while switched on since the last reset.
    long frames() const { return frames_; }
    void frameBegun() {
        if (enabled_) ++frames_;
    }

    class Scope {
      public:
        Scope(FrameProfile& profile, ProfileSection section)
            : profile_(profile.enabled_ ? &profile : nullptr) {
            if (profile_) saved_ = profile_->enter(section);
        }
        ~Scope() {
            if (profile_) profile_->leave(saved_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FrameProfile* profile_;
        ProfileSection saved_ = ProfileSection::Count;
    };

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kSections = static_cast<size_t>(ProfileSection::Count);

    // Charges the open section up to now and opens s; returns the section that was open.
    ProfileSection enter(ProfileSection s);
    void leave(ProfileSection resumed);
    void charge(Clock::time_point now);

    bool enabled_ = false;
    ProfileSection open_ = ProfileSection::Count;  // Count: none
    Clock::time_point mark_{};
    std::array<Clock::duration, kSections> spent_{};
    long frames_ = 0;
};

}  // namespace engine
