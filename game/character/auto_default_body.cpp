/*
 * Starts a routine that waits waitTime seconds and then sets the trigger aniName on the animator
 * of the body settled at creation.
 */
#include "game/character/auto_default_body.h"

#include "engine/anim/animator.h"
#include "engine/assets/registrar.h"
#include "engine/routine/routine_scheduler.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<AutoDefaultBody>("AutoDefaultBody")
                               .field("waitTime", &AutoDefaultBody::waitTime)
                               .field("aniName", &AutoDefaultBody::aniName)
                               .field("body", &AutoDefaultBody::body);
}  // namespace

void AutoDefaultBody::onCreate() {
    if (!body) body = object().getComponentInChildren<PlayerBody>(true);
}

void AutoDefaultBody::onStart() {
    engine::startRoutine(*this, TriggerAni());
}

engine::Routine AutoDefaultBody::TriggerAni() {
    co_await engine::waitSeconds(waitTime);
    // Body and animator are looked up after the wait, not before it, and if either is missing the
    // routine ends without setting anything.
    PlayerBody* b = body.get();
    if (engine::Animator* a = b ? b->ani.get() : nullptr) a->setTrigger(aniName);
}
