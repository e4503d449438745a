#pragma once

namespace engine {
class Collider;
}

class PlayerBody;

// Props that react when a living character's motor touches them (the lever).
class PlayerColliderHit {
  public:
    virtual ~PlayerColliderHit() = default;
    virtual void ColliderHit(PlayerBody& /*body*/) {}
};

// Props that react to a character's motor touching them in any state (the magic circle).
class IPlayerHit {
  public:
    virtual ~IPlayerHit() = default;
    virtual void PlayerColliderHit(PlayerBody& body, engine::Collider& other) = 0;
};

// Things a character can hold in its hands.
class IHoldStuff {
  public:
    virtual ~IHoldStuff() = default;
    virtual void Hold() = 0;
    virtual void ThrowOut() = 0;
};
