#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "toolkit/mesh/mesh_gpu_type.h"

namespace engine {
class RenderSystem;
}

namespace Tamsel {

// One mesh scattered over a designer's list of positions, each copy with a seeded random
// size and rotation, optionally with a pooled collider at the same spot.
struct MeshItem {
    std::shared_ptr<const engine::Mesh> mesh;
    std::vector<engine::MaterialRef> mat;  // one per sub-mesh
    int seed = 1987;
    std::vector<glm::vec3> positions;
    glm::vec2 randomSize{1, 1};           // uniform scale drawn from [x, y]
    glm::vec3 randomRotation{0, 360, 0};  // per axis, the upper bound of a random angle
    ColliderType collider = ColliderType::None;
    engine::AssetRef<engine::ObjectTemplate> col;  // the collider object, from the pool
    glm::vec3 colliderSize{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    glm::vec3 colliderCenter{0, 0, 0};

    std::vector<glm::mat4> m4;
    std::vector<engine::Handle<engine::Transform>> colliders;
    std::vector<glm::vec3> sizeList;      // x = y = z
    std::vector<glm::vec3> rotationList;  // Euler degrees

    // Draws the matrices (and the sizes and rotations) anew from the seed.
    void Compute();
    // Hands the placed colliders back to the pool and places a fresh one under parent at
    // every copy, sized and turned like it. Call after Compute.
    void BuildCollider(engine::Transform& parent);
    // One instanced call per sub-mesh for all copies: keep the positions within the
    // renderer's limit per call.
    void Draw(engine::RenderSystem& render);

  private:
    void ShapeCollider(engine::SceneObject& object);
    bool reportedMaterials_ = false;
    bool reportedShape_ = false;
};

}  // namespace Tamsel
