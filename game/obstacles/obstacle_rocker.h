#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/character/player_hits.h"

// A lever. A living character that touches it pulls it: the arm swings open while the
// character holds the handle and turns to it; once open, the lever lets the character go
// and switches its connected objects, and it may close again by itself.
class ObstacleRocker : public engine::Component, public PlayerColliderHit {
  public:
    // Objects whose IObstacleButton the lever switches.
    std::vector<engine::Handle<engine::SceneObject>> connects;
    // The arm that rotates.
    engine::Handle<engine::SceneObject> button;
    // The handle the puller holds with both hands and turns towards.
    engine::Handle<engine::SceneObject> hand;
    bool autoClose = true;
    // Seconds from the pull to the automatic close.
    float closeTime = 1.5f;
    // Open or opening.
    bool open = false;
    // The character pulling, until the opening ends.
    engine::Handle<PlayerBody> player;

    static constexpr float kOpenAngle = -45;  // about the arm's local z
    static constexpr float kOpenTime = 0.35f;
    static constexpr float kCloseTime = 0.15f;
    static constexpr float kTurnRate = 30;  // times the frame time, per tween update

    void ColliderHit(PlayerBody& body) override;
    // Swings the arm open or closed; the connected objects hear of it when the swing ends.
    void ChangOpen(bool value);

    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    bool On() const { return open; }
    void On(bool value) { ChangOpen(value); }
    void TurnPlayer();
    void SwingEnded();
};
