/*
 * Listens to PlayerInfo from its start on and makes each announced transform the target of the
 * look-at solver; without an ik the announcement has no effect.
 */
#include "game/obstacles/look_at_to.h"

#include "engine/anim/ik/look_at_ik.h"
#include "engine/assets/registrar.h"
#include "toolkit/flow/event_manager.h"

namespace {
const auto kRegistration = engine::Registrar<LookAtTo>("LookAtTo").field("ik", &LookAtTo::ik);
}  // namespace

void LookAtTo::onStart() {
    Tamsel::EventManager::PlayerInfo.add([this](engine::Transform* t) { BornPlayer(t); }, this);
}

void LookAtTo::BornPlayer(engine::Transform* arg0) {
    if (engine::LookAtIk* look = ik.get()) look->solver.setTarget(arg0);
}
