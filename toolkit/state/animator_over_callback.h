#pragma once
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace Tamsel {

// Added to an animator's object to call back once when the current state on a layer reaches a
// normalized time; it removes itself when it fires.
class AnimatorOverCallback : public engine::Component {
  public:
    engine::Handle<engine::Animator> ani;
    std::function<void()> callback;
    int lay = 0;
    float firstEnterTime = 0.1f;
    float everyFrame = 0.03f;
    bool firstEnter = true;
    float triggerTime = 1;

    void Set(engine::Animator& animator, std::function<void()> call, float normalized = 1,
             int layer = 0);

  private:
    engine::Routine AnimatorOver();
    void startPolling();
};

// Set a parameter, then get called back once when the animator's current state reaches a
// normalized time. At most one callback per animator object waits at a time.
struct AnimatorExtend {
    static void SetTrigger(engine::Animator& animator, std::string_view name,
                           std::function<void()> callback, float normalizedTime = 1, int layer = 0);
    static void SetTrigger(engine::Animator& animator, int index, std::function<void()> callback,
                           float normalizedTime = 1, int layer = 0);
    static void SetInteger(engine::Animator& animator, std::string_view name, int value,
                           std::function<void()> callback, float normalizedTime = 1, int layer = 0);

  private:
    static void Callback(engine::Animator& animator, std::function<void()> callback,
                         float normalizedTime, int layer);
};

// Name queries over an animator.
struct AnimatorExtensions {
    static std::string GetCurrentStateName(const engine::Animator& animator, int layer);
    static std::string GetNextStateName(const engine::Animator& animator, int layer);
    static std::string ResolveHash(const engine::Animator& animator, int hash);
    // Length of the first clip of the controller with exactly this name; 0 when none.
    static float GetLength(const engine::Animator& animator, std::string_view aniName);
};

}  // namespace Tamsel
