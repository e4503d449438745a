#pragma once

namespace engine {

// How a navigation mesh is baked: the agent the mesh is made for and the voxel grid it is
// sampled on. Plain data, filled by a settings asset; lengths are in world units.
struct NavBakeSettings {
    // The agent: the walkable area keeps agentRadius away from walls, needs agentHeight of
    // free space above, steps up agentClimb and walks slopes up to agentMaxSlope degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    // The grid: cells of cellSize across and cellHeight high, in tiles of at most tileSize
    // cells a side, sized to fit the level (obstacles re-carve one tile at a time, so smaller
    // tiles carve faster; every tile costs a border of extra cells at bake time).
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    int tileSize = 64;

    // Polygon outlines stray at most this far from the voxel border, in cells.
    float maxSimplificationError = 1.3f;

    // Capacity for obstacles carved into the mesh at run time.
    int maxObstacles = 512;
};

}  // namespace engine
