/*
 * Ramps the weights of IK effectors over time so that a character reaches for an object, holds it
 * and lets go. startInteraction saves the effector in its slot and aims it at the target;
 * drivePose then advances the clock of each active slot that is not paused, turns the time into a
 * weight and writes it to the effector. A stop, an interrupt, a finished ramp and a destroyed
 * object all lead to end, which copies the saved effector back.
 */
#include "engine/anim/ik/interaction_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void InteractionSystem::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
}

FullBodyIk* InteractionSystem::findIk() {
    if (!ik) ik = getComponent<FullBodyIk>();
    return ik.get();
}

bool InteractionSystem::startInteraction(FullBodyEffector effector, InteractionObject* object,
                                         bool interrupt) {
    if (!object) {
        Log::warning("InteractionSystem on \"" + this->object().name() +
                     "\": no interaction object to start");
        return false;
    }
    InteractionTarget* target = object->targetFor(effector);
    // findIk also fills the ik handle, which the lines below use without checking.
    if (!target || !findIk()) return false;
    Slot& s = slot(effector);
    if (s.active) {
        if (!interrupt) return false;
        // Ending the old interaction first restores the effector, so the copy saved below is its
        // state from before either interaction, not the old one's goal.
        end(effector);
    }
    s.active = true;
    s.paused = false;
    s.object = object;
    s.target = target;
    s.time = 0;
    s.weight = 0;
    s.saved = ik->effector(effector);
    IkEffector& e = ik->effector(effector);
    e.setTarget(&target->transform());
    e.positionWeight = e.rotationWeight = 0;
    return true;
}

void InteractionSystem::end(FullBodyEffector effector) {
    Slot& s = slot(effector);
    if (!s.active) return;
    s.active = false;
    s.paused = false;
    s.weight = 0;
    // Overwrites the whole effector, so changes made to it during the interaction are lost.
    if (FullBodyIk* k = ik.get()) k->effector(effector) = s.saved;
    s.object = nullptr;
    s.target = nullptr;
}

bool InteractionSystem::stopInteraction(FullBodyEffector effector) {
    if (!slot(effector).active) return false;
    end(effector);
    return true;
}

void InteractionSystem::stopAll() {
    for (int i = 0; i < kFullBodyEffectorCount; ++i) end(static_cast<FullBodyEffector>(i));
}

bool InteractionSystem::pauseInteraction(FullBodyEffector effector) {
    Slot& s = slot(effector);
    if (!s.active) return false;
    s.paused = true;
    return true;
}

bool InteractionSystem::resumeInteraction(FullBodyEffector effector) {
    Slot& s = slot(effector);
    if (!s.active) return false;
    s.paused = false;
    return true;
}

void InteractionSystem::pauseAll() {
    // Idle slots stay unpaused, so isPaused is true only for a running interaction.
    for (auto& s : slots_) s.paused = s.active;
}

void InteractionSystem::resumeAll() {
    for (auto& s : slots_) s.paused = false;
}

bool InteractionSystem::isInInteraction(FullBodyEffector effector) const {
    return slot(effector).active;
}
bool InteractionSystem::isPaused(FullBodyEffector effector) const {
    return slot(effector).paused;
}
InteractionObject* InteractionSystem::interactionObject(FullBodyEffector effector) const {
    return slot(effector).active ? slot(effector).object.get() : nullptr;
}
float InteractionSystem::interactionWeight(FullBodyEffector effector) const {
    return slot(effector).weight;
}

float InteractionSystem::weightAt(const InteractionObject& o, float t, bool& finished) {
    finished = false;
    // Smooth ramps: the hand eases into and out of the goal.
    auto ease = [](float x) {
        x = std::clamp(x, 0.0f, 1.0f);
        return x * x * (3 - 2 * x);
    };
    if (t < o.reachTime) return ease(t / o.reachTime);
    t -= std::max(0.0f, o.reachTime);
    if (o.holdTime < 0 || t < o.holdTime) return 1;
    t -= o.holdTime;
    if (t < o.releaseTime) return 1 - ease(t / o.releaseTime);
    finished = true;
    return 0;
}

void InteractionSystem::drivePose(float dt) {
    FullBodyIk* k = findIk();
    if (!k) return;
    for (int i = 0; i < kFullBodyEffectorCount; ++i) {
        auto effector = static_cast<FullBodyEffector>(i);
        Slot& s = slots_[i];
        if (!s.active) continue;
        // An object or target destroyed mid-way ends the interaction.
        if (!s.object || !s.target) {
            end(effector);
            continue;
        }
        // A paused slot keeps its time and so its weight, while the effector still follows the
        // target.
        if (!s.paused) s.time += dt;
        bool finished = false;
        s.weight = weightAt(*s.object, s.time, finished);
        if (finished) {
            end(effector);
            // Going on would write the interaction's goal over the effector just restored, through
            // a target handle that end has cleared.
            continue;
        }
        IkEffector& e = k->effector(effector);
        e.setTarget(&s.target->transform());
        e.positionWeight = e.rotationWeight = s.weight;
    }
}

}  // namespace engine
