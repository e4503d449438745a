#pragma once
#include <map>
#include <string>

#include "engine/anim/anim_hash.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/event.h"

namespace Tamsel {

// Raises its events when the state named clipName is entered or left.
class SingleAnimatorStateListener : public engine::StateBehaviour {
  public:
    std::string clipName = "Idle";
    engine::Event<int, std::string> OnStateEnterEvent;
    engine::Event<int, std::string> OnStateExitEvent;

    void configure(const nlohmann::json& fields) override;
    void onStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int) override;
    void onStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int) override;

  private:
    int _animatorIndex = 0;
};

// Raises its events for any of five known states.
class AnimatorStateListener : public engine::StateBehaviour {
  public:
    AnimatorStateListener();
    std::string clipName = "Idle";  // kept for data; not used for matching
    engine::Event<int, std::string> OnStateEnterEvent;
    engine::Event<int, std::string> OnStateExitEvent;
    static inline std::map<int, std::string> States;

    void configure(const nlohmann::json& fields) override;
    void onStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int) override;
    void onStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int) override;
};

}  // namespace Tamsel
