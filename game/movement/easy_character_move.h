#pragma once
#include "toolkit/movement/easy_character_move.h"

// The game's build of the movement controller: brisker defaults, and a jump press is taken.
class EasyCharacterMove : public Tamsel::EasyCharacterMoveBase {
  public:
    static Tamsel::EasyCharacterMoveDefaults defaults();
    EasyCharacterMove() : EasyCharacterMoveBase(defaults()) {}
};
