#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/character/player_hits.h"

// A magic circle: a character (not a ghost) that steps on it while unprotected kneels and
// sends out its ghost.
class MagicMatrix : public engine::Component, public IPlayerHit {
  public:
    // Shown once the circle has been used.
    engine::Handle<engine::SceneObject> light;

    void PlayerColliderHit(PlayerBody& body, engine::Collider& other) override;
};
