#pragma once
#include <glm/glm.hpp>

#include "toolkit/mesh/mesh_gpu_type.h"

namespace engine {
class SceneObject;
}

namespace Tamsel {

// The settings a scattered batch gives the collider at each of its copies.
struct ColliderShape {
    ColliderType type = ColliderType::None;
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};  // box
    float radius = 0.5f;      // capsule and sphere
    float height = 2;         // capsule
};

// Sets the shape on the object's collider of the kind asked for; false when it has none.
// Nothing to set (and true) for ColliderType::None.
bool ApplyColliderShape(engine::SceneObject& object, const ColliderShape& shape);

}  // namespace Tamsel
