/*
 * Turns an animator's state enter and exit notices into events that carry the state's hash and
 * name. One listener compares against the hash of a single configured name, while the other looks
 * the hash up in a table of fixed names shared by its instances.
 */
#include "toolkit/state/animator_state_listener.h"

#include "engine/anim/animator_state_info.h"

namespace Tamsel {

namespace {
// The single static object exists for its constructor, which registers both classes during static
// initialisation.
struct Registration {
    Registration() {
        engine::StateBehaviourRegistry::add<SingleAnimatorStateListener>(
            "SingleAnimatorStateListener");
        engine::StateBehaviourRegistry::add<AnimatorStateListener>("AnimatorStateListener");
    }
} registration;
}  // namespace

void SingleAnimatorStateListener::configure(const nlohmann::json& fields) {
    // A missing key keeps the current name; a value that is not a string makes get throw.
    if (fields.contains("clipName")) clipName = fields.at("clipName").get<std::string>();
}

void SingleAnimatorStateListener::onStateEnter(engine::Animator&,
                                               const engine::AnimatorStateInfo& info, int) {
    // Hashed again on every notice, so a changed clipName counts from the next enter or exit.
    _animatorIndex = engine::animHash(clipName);
    if (info.shortNameHash == _animatorIndex) OnStateEnterEvent.raise(info.shortNameHash, clipName);
}

void SingleAnimatorStateListener::onStateExit(engine::Animator&,
                                              const engine::AnimatorStateInfo& info, int) {
    _animatorIndex = engine::animHash(clipName);
    if (info.shortNameHash == _animatorIndex) OnStateExitEvent.raise(info.shortNameHash, clipName);
}

AnimatorStateListener::AnimatorStateListener() {
    // The table is static: each new listener rebuilds it for all of them, dropping any entry added
    // elsewhere.
    States.clear();
    for (const char* n : {"Idle", "Bash", "Punching", "Dead", "Dying backwards"}) {
        States[engine::animHash(n)] = n;
    }
}

void AnimatorStateListener::configure(const nlohmann::json& fields) {
    if (fields.contains("clipName")) clipName = fields.at("clipName").get<std::string>();
}

void AnimatorStateListener::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info,
                                         int) {
    // The notice is matched by hash, so the name raised comes from the table; an unlisted state
    // raises nothing.
    auto it = States.find(info.shortNameHash);
    if (it != States.end()) OnStateEnterEvent.raise(it->first, it->second);
}

void AnimatorStateListener::onStateExit(engine::Animator&, const engine::AnimatorStateInfo& info,
                                        int) {
    auto it = States.find(info.shortNameHash);
    if (it != States.end()) OnStateExitEvent.raise(it->first, it->second);
}

}  // namespace Tamsel
