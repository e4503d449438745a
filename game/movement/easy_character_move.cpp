#include "game/movement/easy_character_move.h"

#include "toolkit/movement/easy_character_move_fields.h"

namespace {
const auto kRegistration =
    Tamsel::registerEasyCharacterMove<EasyCharacterMove>("EasyCharacterMove");
}  // namespace

Tamsel::EasyCharacterMoveDefaults EasyCharacterMove::defaults() {
    // The shared defaults are the game's; only the toolkit's build differs from them.
    Tamsel::EasyCharacterMoveDefaults d;
    d.ignoreJumpInput = false;
    return d;
}
