/*
 * Puts a character that hits the circle into the Kneel state and lights the circle.
 */
#include "game/obstacles/magic_matrix.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration =
    engine::Registrar<MagicMatrix>("MagicMatrix").field("light", &MagicMatrix::light);
}  // namespace

void MagicMatrix::PlayerColliderHit(PlayerBody& body, engine::Collider&) {
    // A character already kneeling is left alone, so further hits do not set the state again.
    if (body.CurrentState() == PlayerType::Kneel || body.isGhost || body._protectTime > 0) return;
    engine::Log::info("kneel");
    body.CurrentState(PlayerType::Kneel);
    if (engine::SceneObject* l = light.get()) l->setActive(true);
}
