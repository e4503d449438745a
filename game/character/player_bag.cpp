/*
 * Parents a carried thing to the bag and slides it into a cell of its queue.
 */
#include "game/character/player_bag.h"

#include "engine/assets/registrar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace {
const auto kRegistration = engine::Registrar<PlayerBag>("PlayerBag");

constexpr float kCellSize = 0.3f;
constexpr float kTakeTime = 0.05f;
}  // namespace

bool PlayerBag::Add(engine::Transform& stuff) {
    const glm::vec3 cell = _queue.Push();  // (row, layer, column)
    if (cell.y < 0) return false;
    stuff.setParent(&transform());
    // Cell (0, 2, 0) ends at local (0, 0.6, 0).
    engine::tweenLocalPosition(stuff, cell * kCellSize, kTakeTime);
    return true;
}
