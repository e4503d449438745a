#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {
class OnScreenJoystick;
}

namespace bench {

// A room for character benchmarks: a floor with a navigation mesh, static boxes standing on
// it, hunters and the player steered by an on-screen joystick, without the level flow.
struct CrowdLayout {
    struct Block {
        engine::Vec3 center;
        engine::Vec3 size;
    };
    float floorWidth = 40;  // along x
    float floorDepth = 40;  // along z
    std::vector<Block> blocks;
    std::vector<engine::Vec3> hunters;
    // Player characters; the last one is steered first.
    std::vector<engine::Vec3> players{{0, 0.05f, -2}};
};

// Sets the runtime up as the game does (assets, character layers), loads the room as its
// only scene and returns the joystick that steers the players.
engine::OnScreenJoystick& LoadCrowd(engine::Runtime& rt, const CrowdLayout& layout);

}  // namespace bench
