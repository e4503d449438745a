#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_target.h"
#include "engine/tween/tween_track.h"

namespace engine {

namespace detail {

// One tween slot; the generation tells a handle whether the slot still holds its tween.
struct TweenRecord {
    enum class State : uint8_t { Free, Active, Dead };

    uint32_t generation = 1;
    State state = State::Free;
    bool begun = false;
    bool unscaled = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;     // -1: without end
    int64_t loop = 0;  // the cycle being played
    float duration = 0;
    float delay = 0;
    float waited = 0;
    double elapsed = 0;  // within the current cycle
    TweenTarget target;
    TweenTarget guard;  // the owner of what the track writes; dropped when it dies
    std::shared_ptr<const Curve> curve;
    std::unique_ptr<TweenTrack> track;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace detail

// Runs every tween in the frame's tween phase, in the order they were made, in scaled time
// unless a tween asks for real time. A tween made before the phase gets its first update in
// the same frame. Its start value is read when its delay is over.
//
// Tweens that belong to a scene object or component die with it, without a call; when a
// scene is torn down its tweens go with it. Tweens without a target outlive scene loads:
// kill them (killAll) before a reload if their callbacks reach into the scene.
class TweenSystem : public System, public HandleTarget {
  public:
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem() override;

    // The ease tweens start with.
    Ease defaultEase = Ease::OutQuad;

    // Tweens a value read through get (when the tween begins) to end, written through set.
    // The getter's type must be T: to(getFov, setFov, 40.0f, 0.5f).
    template <class T, class G, class S>
    TweenHandle to(G get, S set, T end, float duration, TweenTarget owner = {}) {
        static_assert(std::is_same_v<std::decay_t<std::invoke_result_t<G&>>, T>,
                      "the getter must return the type of the end value");
        return start(
            std::make_unique<ValueTrack<T>>(typename ValueTrack<T>::Getter(std::move(get)),
                                            typename ValueTrack<T>::Setter(std::move(set)), end),
            duration, owner);
    }
    // Tweens from a given start value, handing each value to set.
    template <class T, class S>
    TweenHandle value(T from, T to, float duration, S set, TweenTarget owner = {}) {
        return start(std::make_unique<ValueTrack<T>>(
                         from, to, typename ValueTrack<T>::Setter(std::move(set))),
                     duration, owner);
    }
    // Tweens a rotation through Euler angles (degrees), each the shorter way round.
    TweenHandle rotateTo(EulerTrack::Getter get, EulerTrack::Setter set, Vec3 endDegrees,
                         float duration, TweenTarget owner = {});
    // Calls call once after delay seconds: a tween with only a completion.
    TweenHandle delayedCall(float delay, std::function<void()> call, TweenTarget owner = {});
    // Any track; null makes a tween that only keeps time. owner becomes the tween's target
    // and its guard: the tween is dropped when the owner is destroyed.
    TweenHandle start(std::unique_ptr<TweenTrack> track, float duration, TweenTarget owner = {});

    // Kill every tween of the target (an empty target has none). Returns how many.
    int killTarget(const TweenTarget& target, bool complete = false);
    int killAll(bool complete = false);
    // Tweens waiting or running; tweens of destroyed targets are dropped first.
    size_t liveCount();

  private:
    friend class TweenHandle;
    using Record = detail::TweenRecord;

    Record* find(uint32_t index, uint32_t generation);
    void update();
    void advance(Record& r, float scaledDelta, float realDelta);
    bool advanceCycles(Record& r);
    void applyAt(Record& r, float position);
    void kill(Record& r, bool complete);
    static bool targetsAlive(const Record& r) { return r.target.alive() && r.guard.alive(); }
    void compactIfIdle();

    Runtime& runtime_;
    std::deque<Record> records_;  // a deque: callbacks may add tweens while one is updated
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;  // slots in start order
    std::vector<uint32_t> ended_;   // scratch of compactIfIdle
    int depth_ = 0;                 // inside an update or a callback: slots are not freed
    bool dirty_ = false;
};

}  // namespace engine
