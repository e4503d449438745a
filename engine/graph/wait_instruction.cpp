/*
 * Builds waits from conditions or graph values and turns each kind into the matching request on
 * the routine's state. A condition is handed over as check() plus a pointer to this instruction,
 * so the instruction must stay in place until the wait ends.
 */
#include "engine/graph/wait_instruction.h"

#include "engine/graph/value.h"

namespace engine::graph {

WaitInstruction WaitInstruction::until(std::function<bool()> condition) {
    WaitInstruction w(Kind::Condition);
    w.condition_ = std::move(condition);
    return w;
}

WaitInstruction WaitInstruction::forValue(const Value& v) {
    if (const WaitInstruction* w = v.wait()) return *w;
    if (const RoutineHandle* r = v.routine()) {
        // The handle is copied into the closure, which can outlive the value it came from.
        return until([routine = *r] { return !routine.running(); });
    }
    return frame();
}

bool WaitInstruction::check(void* self) {
    auto* w = static_cast<WaitInstruction*>(self);
    // An empty condition counts as met, as in ready(); calling it would throw.
    return !w->condition_ || w->condition_();
}

void WaitInstruction::arm(detail::RoutineState& s) {
    switch (kind_) {
        case Kind::Frame:
            s.waitFrame();
            break;
        case Kind::Seconds:
            s.waitScaledSeconds(seconds_);
            break;
        case Kind::RealSeconds:
            s.waitRealSeconds(seconds_);
            break;
        case Kind::PhysicsStep:
            s.waitPhysicsStep();
            break;
        // The awaiter keeps this copy in the routine's frame while it waits.
        case Kind::Condition:
            s.waitCondition(&check, this);
            break;
    }
}

}  // namespace engine::graph
