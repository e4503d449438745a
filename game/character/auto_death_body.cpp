/*
 * Starts a routine that waits waitDeathTime seconds and then calls Death on the body settled at
 * creation.
 */
#include "game/character/auto_death_body.h"

#include "engine/assets/registrar.h"
#include "engine/routine/routine_scheduler.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<AutoDeathBody>("AutoDeathBody")
                               .field("waitDeathTime", &AutoDeathBody::waitDeathTime)
                               .field("body", &AutoDeathBody::body);
}  // namespace

void AutoDeathBody::onCreate() {
    if (!body) body = object().getComponentInChildren<PlayerBody>(true);
}

void AutoDeathBody::onStart() {
    engine::startRoutine(*this, TriggerDeath());
}

engine::Routine AutoDeathBody::TriggerDeath() {
    co_await engine::waitSeconds(waitDeathTime);
    // The handle is resolved only after the wait, so a body that has gone by then ends the routine
    // without a call.
    if (PlayerBody* b = body.get()) b->Death(false, false);
}
