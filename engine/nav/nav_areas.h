#pragma once
#include <cstdint>

namespace engine {

// Navigation areas. Level data and callers speak of an area by index and of a set of areas
// by mask, bit i standing for area i: area 0 ("Walkable") is mask 1, so "area mask 1" means
// the first area only. Inside Detour the index is the polygon's area id and the bit is its
// flag, which is why only the first 16 areas exist (polygon flags are 16 bits wide).
// "Walkable"; "Not Walkable", for geometry left out of the mesh; "Jump", walkable at twice
// the cost.
inline constexpr int kNavWalkableArea = 0;
inline constexpr int kNavNotWalkableArea = 1;
inline constexpr int kNavJumpArea = 2;
inline constexpr int kNavAreaCount = 16;
inline constexpr uint32_t kNavAllAreas = 0xFFFFFFFFu;

// Travel cost per unit of distance in each area, used by path queries and agents.
struct NavAreaCosts {
    float cost[kNavAreaCount];
    constexpr NavAreaCosts() : cost{} {
        for (float& c : cost) c = 1.0f;
        cost[kNavJumpArea] = 2.0f;
    }
};

inline constexpr uint32_t navAreaMask(int areaIndex) {
    return areaIndex >= 0 && areaIndex < kNavAreaCount ? 1u << areaIndex : 0u;
}

inline constexpr const char* navAreaName(int areaIndex) {
    switch (areaIndex) {
        case kNavWalkableArea:
            return "Walkable";
        case kNavNotWalkableArea:
            return "Not Walkable";
        case kNavJumpArea:
            return "Jump";
        default:
            return "";
    }
}

}  // namespace engine
