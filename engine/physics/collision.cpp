/*
 * Both lookups go through the other collider, so that pointer must be set.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"

namespace engine {

SceneObject& Collision::object() const {
    return collider->object();
}
Transform& Collision::transform() const {
    return collider->transform();
}

}  // namespace engine
