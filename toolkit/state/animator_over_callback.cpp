/*
 * Polls an animator layer until its state's normalized time reaches a threshold, then runs a
 * callback once. The AnimatorExtend helpers set a parameter first and then add the polling
 * component to the animator's object, unless one is already waiting there. Each routine waits once
 * and then ends, fires or starts its successor, with firstEnter carrying over from one to the
 * next.
 */
#include "toolkit/state/animator_over_callback.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/routine/routine_scheduler.h"
#include "toolkit/core/common_tamsel.h"

namespace Tamsel {

void AnimatorOverCallback::Set(engine::Animator& animator, std::function<void()> call,
                               float normalized, int layer) {
    ani = &animator;
    callback = std::move(call);
    triggerTime = normalized;
    lay = layer;
    startPolling();
}

void AnimatorOverCallback::startPolling() {
    engine::startRoutine(*this, AnimatorOver());
}

// The sample is judged only after the wait, so a decision lags the animator by one wait. A missing
// animator ends the polling without a callback.
engine::Routine AnimatorOverCallback::AnimatorOver() {
    engine::Animator* a = ani.get();
    if (!a) co_return;
    // The test below uses this snapshot, taken before the wait.
    const float snapshot = a->getCurrentStateInfo(lay).normalizedTime;
    co_await CommonTamsel::GetWait(firstEnter ? firstEnterTime : everyFrame);
    // Right after a parameter is set, the layer may still report the old state. A first sample of
    // 1.3 polls again with firstEnter still true; 0.4 goes on.
    if (firstEnter && snapshot >= 1) {
        startPolling();  // still the finished previous state
        co_return;
    }
    // The same sample now meets the trigger test: with triggerTime 0.5, a first sample of 0.7
    // fires in this pass.
    firstEnter = false;
    if (snapshot >= triggerTime) {
        // Moved to a local because the component that held it is destroyed before the call; no
        // member may be touched after that.
        auto call = std::move(callback);
        // Gone at once, so the callback may arrange the next one on this animator.
        runtime().destroyImmediate(this);
        if (call) call();
        co_return;
    }
    startPolling();
}

void AnimatorExtend::Callback(engine::Animator& animator, std::function<void()> callback,
                              float normalizedTime, int layer) {
    engine::SceneObject& o = animator.object();
    // A component already marked destroyed does not count as waiting, so it cannot block a new
    // callback.
    if (auto* existing = o.getComponent<AnimatorOverCallback>();
        existing && !existing->isDestroyed()) {
        engine::Log::info("already have callback");
        return;
    }
    o.addComponent<AnimatorOverCallback>()->Set(animator, std::move(callback), normalizedTime,
                                                layer);
}

void AnimatorExtend::SetTrigger(engine::Animator& animator, std::string_view name,
                                std::function<void()> callback, float normalizedTime, int layer) {
    animator.setTrigger(name);
    // The trigger stays set even if Callback drops this callback because another is waiting.
    Callback(animator, std::move(callback), normalizedTime, layer);
}

void AnimatorExtend::SetTrigger(engine::Animator& animator, int index,
                                std::function<void()> callback, float normalizedTime, int layer) {
    animator.setTrigger(index);
    Callback(animator, std::move(callback), normalizedTime, layer);
}

void AnimatorExtend::SetInteger(engine::Animator& animator, std::string_view name, int value,
                                std::function<void()> callback, float normalizedTime, int layer) {
    animator.setInteger(name, value);
    Callback(animator, std::move(callback), normalizedTime, layer);
}

std::string AnimatorExtensions::GetCurrentStateName(const engine::Animator& a, int layer) {
    return a.getCurrentStateName(layer);
}

std::string AnimatorExtensions::GetNextStateName(const engine::Animator& a, int layer) {
    return a.getNextStateName(layer);
}

std::string AnimatorExtensions::ResolveHash(const engine::Animator& a, int hash) {
    return a.resolveHash(hash);
}

float AnimatorExtensions::GetLength(const engine::Animator& a, std::string_view aniName) {
    for (const auto& clip : a.clips()) {
        if (clip && clip->name == aniName) return clip->length;
    }
    return 0;
}

}  // namespace Tamsel
