/*
 * Keeps a list of the character colliders inside the trigger, filled and emptied by the enter and
 * exit events, and sets the effect each frame from the state of the bodies they belong to. Living
 * characters are listed too, since one may walk in and die here without a new enter event.
 */
#include "game/obstacles/body_plate.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/physics/collider.h"
#include "game/character/player_body.h"
#include "game/character/player_body_ex.h"

namespace {
const auto kRegistration =
    engine::Registrar<BodyPlate>("BodyPlate").field("system", &BodyPlate::system);
}  // namespace

void BodyPlate::onTriggerEnter(engine::Collider& other) {
    PlayerBody* body = nullptr;
    if (!PlayerBodyEx::IsPlayer(other, body)) return;
    inside_.push_back({engine::Handle<engine::Collider>(&other), engine::Handle<PlayerBody>(body)});
}

void BodyPlate::onTriggerExit(engine::Collider& other) {
    auto it = std::find_if(inside_.begin(), inside_.end(),
                           [&](const Part& p) { return p.collider.get() == &other; });
    if (it != inside_.end()) inside_.erase(it);
}

bool BodyPlate::Pressed() const {
    // Bodies die, are caught and are dropped while lying here: their state decides.
    return std::any_of(inside_.begin(), inside_.end(), [](const Part& p) {
        PlayerBody* body = p.body.get();
        const engine::Collider* c = p.collider.get();
        // An entry can outlast its collider or body; the null checks and the enabled check keep
        // such a limb from pressing the plate.
        return body && c && c->isActiveAndEnabled() && body->CurrentState() == PlayerType::Dead;
    });
}

void BodyPlate::onUpdate() {
    engine::SceneObject* effect = system.get();
    if (!effect) return;
    const bool pressed = Pressed();
    if (effect->activeSelf() != pressed) effect->setActive(pressed);
}
