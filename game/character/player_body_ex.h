#pragma once

namespace engine {
class Collider;
class SceneObject;
struct Collision;
}  // namespace engine

class PlayerBody;

// Finds the character behind a collider: its own capsule, or any limb of its puppet.
struct PlayerBodyEx {
    static bool IsPlayer(engine::Collider& collider, PlayerBody*& body);
    static bool IsPlayer(const engine::Collision& collision, PlayerBody*& body);
    // The character that an object is part of, else none.
    static PlayerBody* Of(engine::SceneObject& part);
};
