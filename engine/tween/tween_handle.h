#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_target.h"

namespace engine {

class TweenSystem;
namespace detail {
struct TweenRecord;
}

// Restart plays every loop from the start value; Yoyo plays every other loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

// A weak handle to a tween. It reads inactive once the tween has completed, been killed or
// been dropped with its target, and stays safe to use after the runtime is gone. The
// setters return the handle so that a tween is configured where it is made:
//
//     tweens.value(0.0f, 1.0f, 0.3f, setAlpha).setEase(Ease::InCubic).onComplete(done);
//
// Settings take effect from the next update.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Waiting out its delay or running.
    bool active() const;
    // Killing with complete jumps to the end value and calls the completion; without, the
    // tween just stops where it is and its completion is never called.
    void kill(bool complete = false) const;
    void complete() const { kill(true); }

    TweenHandle setDelay(float seconds) const;
    TweenHandle setEase(Ease ease) const;
    // An editor curve as the ease: progress runs over the curve's keys from 0 to the last.
    TweenHandle setEase(const Curve& curve) const;
    // count cycles in all (-1: without end); the completion comes after the last one.
    TweenHandle setLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs in real time, ignoring the time scale.
    TweenHandle setUnscaled(bool unscaled = true) const;
    // What kill-by-target finds it by. A target given when the tween was made also guards
    // the memory it writes, and keeps doing so when the target is changed here.
    TweenHandle setTarget(TweenTarget target) const;
    // Called after every update that moved the value (and after a completing jump).
    TweenHandle onUpdate(std::function<void()> fn) const;
    // Called once, when the last loop ends or the tween is completed by a kill.
    TweenHandle onComplete(std::function<void()> fn) const;

    bool operator==(const TweenHandle& o) const {
        return system_ == o.system_ && index_ == o.index_ && generation_ == o.generation_;
    }

  private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation);
    detail::TweenRecord* record() const;

    Handle<TweenSystem> system_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
