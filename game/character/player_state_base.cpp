/*
 * Binds a state to its owning body with a checked cast.
 */
#include "game/character/player_state_base.h"

#include "game/character/player_body.h"

void PlayerStateBase::StateEnter(engine::Component* owner) {
    self = dynamic_cast<PlayerBody*>(owner);
}
