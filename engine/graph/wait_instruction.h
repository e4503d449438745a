#pragma once
#include <functional>

#include "engine/routine/routine.h"

namespace engine::graph {

class Value;

// Something a graph can wait on, as a value: seconds of game or real time, a frame, a
// physics step or a condition. A routine co_awaits it directly.
class WaitInstruction {
  public:
    enum class Kind { Frame, Seconds, RealSeconds, PhysicsStep, Condition };

    static WaitInstruction frame() { return WaitInstruction(Kind::Frame); }
    static WaitInstruction seconds(float s) { return WaitInstruction(Kind::Seconds, s); }
    static WaitInstruction realSeconds(float s) { return WaitInstruction(Kind::RealSeconds, s); }
    static WaitInstruction physicsStep() { return WaitInstruction(Kind::PhysicsStep); }
    static WaitInstruction until(std::function<bool()> condition);
    // What waiting on a yielded value means: its instruction, the end of a routine (checked
    // once a frame), or one frame for anything else.
    static WaitInstruction forValue(const Value& v);

    Kind kind() const { return kind_; }
    float duration() const { return seconds_; }

    // The routine wait protocol.
    bool ready() const { return kind_ == Kind::Condition && (!condition_ || condition_()); }
    void arm(detail::RoutineState& s);

  private:
    explicit WaitInstruction(Kind k, float s = 0) : kind_(k), seconds_(s) {}
    static bool check(void* self);

    Kind kind_;
    float seconds_ = 0;
    std::function<bool()> condition_;
};

}  // namespace engine::graph
