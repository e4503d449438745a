/*
 * Shrinks its object to nothing over a quarter of a second on the first accepted touch. The _hide
 * flag is raised before the tween starts, so later touches cannot start another.
 */
#include "game/character/trigger_player_hide.h"

#include "engine/assets/registrar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/character/player_body.h"
#include "game/character/player_body_ex.h"

namespace {
const auto kRegistration = engine::Registrar<TriggerPlayerHide>("TriggerPlayerHide")
                               .field("_hide", &TriggerPlayerHide::_hide);

constexpr float kHideTime = 0.25f;
}  // namespace

void TriggerPlayerHide::onTriggerEnter(engine::Collider& other) {
    if (_hide) return;
    PlayerBody* body = nullptr;
    // body is read only when IsPlayer succeeds; a collider that is no player also triggers the
    // shrinking.
    if (PlayerBodyEx::IsPlayer(other, body) && body->NPC) return;
    _hide = true;
    engine::tweenLocalScale(transform(), 0.0f, kHideTime);
}
