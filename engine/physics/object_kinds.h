#pragma once

namespace engine {

// Bullet user indices that mark our collision objects; the user pointer then holds the
// collider or the body. Other code's objects keep other indices and are left alone.
inline constexpr int kColliderObjectKind = 0x50c011;
inline constexpr int kBodyObjectKind = 0x50b0d1;
// The second user index of our objects: whether a component may hear of their contacts.
inline constexpr int kListenedMark = 0x11573d;

}  // namespace engine
