#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_waits.h"

namespace engine {

// Runs the wait routines of every component. A routine belongs to the component it was
// started on and is stopped with it: when the component is destroyed or its object is
// deactivated (disabling the component alone leaves it running). Routines resume in the
// routine phase in the order they were started; physics-step waits resume in the phase
// after each physics step. A routine waiting for another resumes right after the other
// finishes, in the same pass; when the other is stopped instead, at its next check.
class RoutineScheduler : public System {
  public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler() override;

    // Runs the routine's body up to its first wait. A component whose object is inactive
    // or destroyed cannot start routines: the attempt is logged and an empty handle returned.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& routine) { routine.stop(); }
    void stopAll(const Component& owner);
    // Routines still running (of all components).
    size_t runningCount() const;

    const Time& time() const { return runtime_.time(); }
    int64_t physicsStepCount() const { return physicsSteps_; }

    void onComponentDeactivated(Component& c) override;
    void onComponentDestroyed(Component& c) override;

  private:
    friend struct detail::RoutineState;
    friend class RoutineHandle;

    void runPass(bool physicsStep);
    bool due(const detail::RoutineState& s, bool physicsStep) const;
    void resume(detail::RoutineState& s);
    void end(detail::RoutineState& s, RoutineStatus status);
    void wakeWaitersOf(detail::RoutineState& ended);
    void compact();

    Runtime& runtime_;
    std::vector<detail::RoutineState*> active_;  // in start order; each entry holds a ref
    int passDepth_ = 0;
    int64_t physicsSteps_ = 0;
};

// Starts a routine on a component: `handle = startRoutine(*this, hunt());`
inline RoutineHandle startRoutine(Component& owner, Routine routine) {
    return owner.runtime().system<RoutineScheduler>().start(owner, std::move(routine));
}

// Stops every routine started on the component.
inline void stopRoutines(Component& owner) {
    if (auto* s = owner.runtime().findSystem<RoutineScheduler>()) s->stopAll(owner);
}

}  // namespace engine
