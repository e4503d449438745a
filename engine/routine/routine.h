#pragma once
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/routine/frame_pool.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutinePromise;

// Where a routine is in its life. An empty handle reads None.
enum class RoutineStatus : uint8_t { None, Running, Finished, Stopped };

namespace detail {

enum class WaitKind : uint8_t {
    None,
    ScaledTime,
    RealTime,
    Frame,
    PhysicsStep,
    Condition,
    Routine
};

// The bookkeeping of one started routine. Handles share it by reference count so that they
// can still report how the routine ended after its frame is gone. Blocks are recycled.
struct RoutineState {
    std::coroutine_handle<> frame;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    uint32_t refs = 0;
    RoutineStatus status = RoutineStatus::None;
    WaitKind wait = WaitKind::None;
    bool executing = false;  // its code is on the stack right now: never destroy the frame then
    uint32_t waiters = 0;    // routines waiting for this one to end
    double until = 0;        // deadline of a timed wait
    int64_t tick = 0;        // frame or physics step count when the wait began
    bool (*condition)(void*) = nullptr;
    void* conditionContext = nullptr;
    RoutineState* awaited = nullptr;  // retained while waited for
    RoutineState* nextFree = nullptr;

    static RoutineState* acquire();
    void retain() { ++refs; }
    void release();

    // Arming a wait records what the routine is suspended on; the scheduler checks it.
    void waitScaledSeconds(float seconds);
    void waitRealSeconds(float seconds);
    void waitFrame();
    void waitPhysicsStep();
    void waitCondition(bool (*fn)(void*), void* context);
    void waitRoutine(RoutineState& other);
    void clearWait();
};

}  // namespace detail

// What a routine can wait on: `ready()` says whether to go on without suspending, `arm()`
// records the wait. The waits in routine_waits.h are the engine's set.
template <class W>
concept RoutineWait = requires(W& w, detail::RoutineState& s) {
    { w.ready() } -> std::convertible_to<bool>;
    w.arm(s);
};

// A started routine, shared by copies. It outlives the routine and then reports how it
// ended. Awaiting a handle inside another routine waits until this one ends.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(detail::RoutineState* state) : s_(state) {
        if (s_) s_->retain();
    }
    RoutineHandle(const RoutineHandle& o) : RoutineHandle(o.s_) {}
    RoutineHandle(RoutineHandle&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    RoutineHandle& operator=(RoutineHandle o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~RoutineHandle() {
        if (s_) s_->release();
    }

    RoutineStatus status() const { return s_ ? s_->status : RoutineStatus::None; }
    bool empty() const { return s_ == nullptr; }
    bool running() const { return status() == RoutineStatus::Running; }
    bool finished() const { return status() == RoutineStatus::Finished; }
    bool stopped() const { return status() == RoutineStatus::Stopped; }
    // Stops the routine if it still runs; a routine stopping itself ends at its next wait.
    void stop() const;
    void reset() { *this = RoutineHandle(); }

    bool operator==(const RoutineHandle& o) const { return s_ == o.s_; }

  private:
    friend struct RoutinePromise;
    detail::RoutineState* s_ = nullptr;
};

// The result type of a routine function:
//
//     Routine Hunter::hunt() {
//         while (alive) {
//             co_await waitSeconds(0.25f);
//             look();
//         }
//     }
//     ...
//     huntRoutine = startRoutine(*this, hunt());
//
// The body runs when the routine is started, up to its first wait. Write routines as member
// or free functions: a capturing lambda is destroyed before its routine runs on.
class [[nodiscard]] Routine {
  public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<RoutinePromise> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();  // never started
    }

    // Hands the frame over to the scheduler.
    std::coroutine_handle<RoutinePromise> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    std::coroutine_handle<RoutinePromise> h_;
};

struct RoutinePromise {
    detail::RoutineState* state = nullptr;

    Routine get_return_object() noexcept {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Logs the error and ends the routine as stopped.
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        detail::freeRoutineFrame(p, size);
    }

    // Every co_await goes through here: a stopped routine never continues past a wait, and
    // the wait object is copied into the frame so a shared one is never changed.
    template <RoutineWait W>
    auto await_transform(const W& wait) noexcept {
        struct Awaiter {
            W wait;
            detail::RoutineState* state;
            bool await_ready() { return state->status == RoutineStatus::Running && wait.ready(); }
            void await_suspend(std::coroutine_handle<>) {
                if (state->status == RoutineStatus::Running) wait.arm(*state);
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{wait, state};
    }
    auto await_transform(const RoutineHandle& other) noexcept {
        struct Awaiter {
            detail::RoutineState* other;
            detail::RoutineState* state;
            bool await_ready() const {
                return state->status == RoutineStatus::Running &&
                       (!other || other->status != RoutineStatus::Running);
            }
            void await_suspend(std::coroutine_handle<>) {
                if (state->status == RoutineStatus::Running && other) state->waitRoutine(*other);
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{other.s_, state};
    }
};

}  // namespace engine
