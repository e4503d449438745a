#pragma once
#include "engine/core/component.h"
#include "game/character/player_hits.h"

// A bomb a character can hold up. While held it rides with the hands: its body, if any,
// is kinematic and its collider off. Thrown away, it becomes a loose physics object.
class Bomb : public engine::Component, public IHoldStuff {
  public:
    void Hold() override;
    void ThrowOut() override;
};
