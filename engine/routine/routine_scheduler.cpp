/*
 * Keeps coroutine frames in a start-ordered list of shared states and resumes them when their
 * waits come due. start() runs a frame to its first wait; after that runPass() asks due() about
 * the waiting entries and calls resume(), which hands a finished or stopped frame to end() and
 * then wakes the routines waiting for it. Ended entries stay in the list with a null frame until
 * compact() drops them, so indexes hold while a pass is under way. A state is reference-counted
 * and can outlast both its frame and the scheduler.
 */
#include "engine/routine/routine_scheduler.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Frame times add up in floats: a wait of 0.1 s over five 0.02 s frames must not lose a
// frame to rounding.
constexpr double kTimeTolerance = 1e-5;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer states are really deleted, so a use after release is reported instead of
// landing in a recycled state.
constexpr bool kRecycleStates = false;
#else
constexpr bool kRecycleStates = true;
#endif

// One list for the whole process, linked through nextFree and returned by reference so callers can
// replace the head. It has no lock, so states must be acquired and released on one thread.
detail::RoutineState*& freeStates() {
    static detail::RoutineState* head = nullptr;
    return head;
}

// end() clears the owner, hence the null test first. Whether the component is enabled is not
// asked, because a disabled one keeps its routines.
bool ownerLive(const detail::RoutineState& s) {
    return s.owner && !s.owner->isDestroyed() && !s.owner->object().isDestroyed() &&
           s.owner->object().activeInHierarchy();
}

}  // namespace

// ---------------------------------------------------------------- routine state

namespace detail {

RoutineState* RoutineState::acquire() {
    RoutineState*& head = freeStates();
    if (kRecycleStates && head) {
        RoutineState* s = head;
        // Unlink before the reset below, which wipes nextFree.
        head = s->nextFree;
        *s = RoutineState{};
        return s;
    }
    return new RoutineState();
}

void RoutineState::release() {
    if (--refs > 0) return;
    // The scheduler keeps a reference while the frame lives, so the frame is gone here.
    if (!kRecycleStates) {
        delete this;
        return;
    }
    nextFree = freeStates();
    freeStates() = this;
}

void RoutineState::waitScaledSeconds(float seconds) {
    wait = WaitKind::ScaledTime;
    // The deadline is fixed when the wait begins: at time 2.0 a wait of 0.5 gives 2.5, however
    // long the frames in between are.
    until = scheduler->time().time + seconds;
}

void RoutineState::waitRealSeconds(float seconds) {
    wait = WaitKind::RealTime;
    until = scheduler->time().unscaledTime + seconds;
}

void RoutineState::waitFrame() {
    wait = WaitKind::Frame;
    // due() wants a later frame than this one, so a wait begun in frame 7 ends in frame 8 at the
    // earliest, even if frame 7's pass is still to come.
    tick = scheduler->time().frameCount;
}

void RoutineState::waitPhysicsStep() {
    wait = WaitKind::PhysicsStep;
    tick = scheduler->physicsStepCount();
}

void RoutineState::waitCondition(bool (*fn)(void*), void* context) {
    wait = WaitKind::Condition;
    condition = fn;
    conditionContext = context;
}

void RoutineState::waitRoutine(RoutineState& other) {
    wait = WaitKind::Routine;
    // The reference keeps the other's status readable after it ends; the waiter count lets
    // resume() skip the search when nobody waits.
    other.retain();
    ++other.waiters;
    awaited = &other;
}

void RoutineState::clearWait() {
    if (awaited) {
        --awaited->waiters;
        awaited->release();
        awaited = nullptr;
    }
    condition = nullptr;
    conditionContext = nullptr;
    wait = WaitKind::None;
}

}  // namespace detail

void RoutinePromise::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, the way to learn its type here.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string where =
        state && state->owner ? " on \"" + state->owner->object().name() + "\"" : "";
    Log::exception("Routine" + where + " stopped by an exception: " + what);
    // resume() finds this status after the frame suspends for good and ends the routine as
    // Stopped, not Finished.
    if (state) state->status = RoutineStatus::Stopped;
}

void RoutineHandle::stop() const {
    if (s_ && s_->status == RoutineStatus::Running && s_->scheduler) {
        s_->scheduler->end(*s_, RoutineStatus::Stopped);
    }
}

// ---------------------------------------------------------------- scheduler

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(runtime) {
    runtime.addSlotHandler(Slot::Routines, "RoutineScheduler", [this] { runPass(false); });
    runtime.addSlotHandler(Slot::StepRoutines, "RoutineScheduler", [this] {
        // Counted before the pass: a wait begun inside the fourth step stored 3 and is due now,
        // while one begun during this pass stores 4 and needs the fifth.
        ++physicsSteps_;
        runPass(true);
    });
}

RoutineScheduler::~RoutineScheduler() {
    // Ending a routine runs its locals' destructors, which may touch the list: go by index.
    for (size_t i = 0; i < active_.size(); ++i) end(*active_[i], RoutineStatus::Stopped);
    for (detail::RoutineState* s : active_) {
        // Handles may outlive the scheduler; with this null their stop() does nothing.
        s->scheduler = nullptr;
        s->release();
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    // The frame now belongs to this function, so the refusal below has to destroy it.
    auto frame = routine.release();
    if (!frame) return {};
    if (owner.isDestroyed() || owner.object().isDestroyed() ||
        !owner.object().activeInHierarchy()) {
        Log::error("Routine not started: \"" + owner.object().name() +
                   "\" is inactive or destroyed");
        frame.destroy();
        return {};
    }
    detail::RoutineState* s = detail::RoutineState::acquire();
    s->frame = frame;
    s->scheduler = this;
    s->owner = &owner;
    s->status = RoutineStatus::Running;
    frame.promise().state = s;
    s->retain();  // the list's reference, dropped when the routine has ended
    active_.push_back(s);
    RoutineHandle handle(s);
    resume(*s);
    // Routines that end at once are common; outside a pass their entry can go right away.
    if (passDepth_ == 0 && !s->frame && active_.back() == s) {
        // If the body started others that are still listed, this entry is not the last one and
        // waits for compact() instead.
        active_.pop_back();
        s->release();
    }
    return handle;
}

void RoutineScheduler::stopAll(const Component& owner) {
    // By index, since destructors run by end() may start routines and grow the list.
    for (size_t i = 0; i < active_.size(); ++i) {
        detail::RoutineState* s = active_[i];
        if (s->owner == &owner && s->status == RoutineStatus::Running) {
            end(*s, RoutineStatus::Stopped);
        }
    }
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    // Ended entries may still be listed, so the list's size would overcount.
    for (const detail::RoutineState* s : active_) n += s->status == RoutineStatus::Running;
    return n;
}

void RoutineScheduler::onComponentDeactivated(Component& c) {
    // A disabled component keeps its routines; an inactive object does not.
    if (c.isDestroyed() || !c.object().activeInHierarchy()) stopAll(c);
}

void RoutineScheduler::onComponentDestroyed(Component& c) {
    stopAll(c);
}

void RoutineScheduler::runPass(bool physicsStep) {
    ++passDepth_;
    // Routines started during the pass have already run up to their first wait.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineState* s = active_[i];
        // A routine whose own body led to this pass is executing and cannot be resumed again.
        if (s->status != RoutineStatus::Running || s->executing) continue;
        // A disabled owner whose object is then deactivated gets no deactivation hook.
        if (!ownerLive(*s)) {
            end(*s, RoutineStatus::Stopped);
        } else if (due(*s, physicsStep)) {
            resume(*s);
        }
    }
    if (--passDepth_ == 0) compact();
}

bool RoutineScheduler::due(const detail::RoutineState& s, bool physicsStep) const {
    using detail::WaitKind;
    if (physicsStep) return s.wait == WaitKind::PhysicsStep && physicsSteps_ > s.tick;
    const Time& t = time();
    switch (s.wait) {
        case WaitKind::ScaledTime:
            // With a deadline of 0.1, a clock at 0.099999 counts as 0.100009 and is due.
            return t.time + kTimeTolerance >= s.until;
        case WaitKind::RealTime:
            return t.unscaledTime + kTimeTolerance >= s.until;
        case WaitKind::Frame:
            return t.frameCount > s.tick;
        case WaitKind::Condition:
            return s.condition(s.conditionContext);
        case WaitKind::Routine:
            // Catches a routine ended from outside, where end() wakes nobody; one that ends while
            // executing has its waiters woken by resume().
            return s.awaited->status != RoutineStatus::Running;
        case WaitKind::PhysicsStep:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::resume(detail::RoutineState& s) {
    // Must come before the body runs, because the body arms its next wait before it suspends.
    s.clearWait();
    s.executing = true;
    s.frame.resume();
    s.executing = false;
    if (s.frame.done() || s.status != RoutineStatus::Running) {
        // A status changed while the body ran means it was stopped or threw, and that outcome wins
        // even if the body reached its end.
        end(s,
            s.status == RoutineStatus::Running ? RoutineStatus::Finished : RoutineStatus::Stopped);
        if (s.waiters > 0) wakeWaitersOf(s);
    }
}

void RoutineScheduler::end(detail::RoutineState& s, RoutineStatus status) {
    // A null frame means already ended, so a repeated call is harmless.
    if (!s.frame) return;
    s.status = status;
    if (s.executing) return;  // its resume() destroys the frame once the code has suspended
    auto frame = s.frame;
    // Detached before the frame is destroyed: a local's destructor that stops this same routine
    // then finds nothing left to end.
    s.frame = nullptr;
    s.clearWait();
    s.owner = nullptr;
    frame.destroy();
}

void RoutineScheduler::wakeWaitersOf(detail::RoutineState& ended) {
    // Each resumed or ended waiter lowers the count through clearWait(), so with two waiters the
    // loop leaves after the second. The size is read again each time because a resumed routine may
    // start others.
    for (size_t i = 0; i < active_.size() && ended.waiters > 0; ++i) {
        detail::RoutineState* w = active_[i];
        if (w->wait != detail::WaitKind::Routine || w->awaited != &ended) continue;
        if (w->status != RoutineStatus::Running || w->executing) continue;
        if (ownerLive(*w)) {
            resume(*w);
        } else {
            end(*w, RoutineStatus::Stopped);
        }
    }
}

// Closes the gaps in place and keeps start order: A, ended, C becomes A, C. Runs after the
// outermost pass, when no loop in runPass() still relies on the indexes.
void RoutineScheduler::compact() {
    size_t kept = 0;
    for (detail::RoutineState* s : active_) {
        if (s->frame) {
            active_[kept++] = s;
        } else {
            s->release();
        }
    }
    active_.resize(kept);
}

}  // namespace engine
