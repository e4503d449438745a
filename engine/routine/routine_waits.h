#pragma once
#include <type_traits>
#include <utility>

#include "engine/routine/routine.h"

namespace engine {

// The waits a routine can co_await. Each is a small value: the routine copies it when it
// waits, so one wait object may be kept and shared by any number of routines at once.
// Every routine resumes in the frame's routine phase, after the per-frame hooks, except the
// physics-step wait, which resumes right after the next physics step.

// Seconds of scaled game time: slowed or paused with the time scale.
class WaitSeconds {
  public:
    explicit WaitSeconds(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }
    bool ready() const { return false; }
    void arm(detail::RoutineState& s) const { s.waitScaledSeconds(seconds_); }

  private:
    float seconds_;
};

// Seconds of real time, whatever the time scale.
class WaitRealSeconds {
  public:
    explicit WaitRealSeconds(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }
    bool ready() const { return false; }
    void arm(detail::RoutineState& s) const { s.waitRealSeconds(seconds_); }

  private:
    float seconds_;
};

// Until the next frame's routine phase.
struct WaitFrame {
    bool ready() const { return false; }
    void arm(detail::RoutineState& s) const { s.waitFrame(); }
};

// Until just after the next physics step ends (inside a step, the one under way); frames
// without a step keep waiting.
struct WaitPhysicsStep {
    bool ready() const { return false; }
    void arm(detail::RoutineState& s) const { s.waitPhysicsStep(); }
};

// Until the condition holds. It is checked when the wait begins (a true condition does not
// suspend) and then once per frame in the routine phase.
template <class F>
class WaitUntil {
  public:
    explicit WaitUntil(F condition) : condition_(std::move(condition)) {}
    bool ready() { return static_cast<bool>(condition_()); }
    void arm(detail::RoutineState& s) { s.waitCondition(&check, this); }

  private:
    static bool check(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->condition_());
    }
    F condition_;
};

inline WaitSeconds waitSeconds(float seconds) {
    return WaitSeconds(seconds);
}
inline WaitRealSeconds waitRealSeconds(float seconds) {
    return WaitRealSeconds(seconds);
}
inline WaitFrame nextFrame() {
    return {};
}
inline WaitPhysicsStep nextPhysicsStep() {
    return {};
}
template <class F>
WaitUntil<std::decay_t<F>> waitUntil(F&& condition) {
    return WaitUntil<std::decay_t<F>>(std::forward<F>(condition));
}

}  // namespace engine
