/*
 * Copies collider settings onto a component the object already has. The shape's type selects which
 * component is looked up and which of the settings are used; the others are ignored. No component
 * is ever created here, so the return value tells the caller whether the settings found a place.
 */
#include "toolkit/mesh/collider_shape.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

namespace Tamsel {

bool ApplyColliderShape(engine::SceneObject& object, const ColliderShape& shape) {
    switch (shape.type) {
        case ColliderType::None:
            // An existing collider keeps its settings in this case.
            return true;
        case ColliderType::Box:
            if (auto* box = object.getComponent<engine::BoxCollider>()) {
                box->setCenter(shape.center);
                box->setSize(shape.size);
                return true;
            }
            return false;
        case ColliderType::Cap:
            if (auto* capsule = object.getComponent<engine::CapsuleCollider>()) {
                capsule->setCenter(shape.center);
                capsule->setRadius(shape.radius);
                capsule->setHeight(shape.height);
                return true;
            }
            return false;
        case ColliderType::Sphere:
            if (auto* sphere = object.getComponent<engine::SphereCollider>()) {
                sphere->setCenter(shape.center);
                sphere->setRadius(shape.radius);
                return true;
            }
            return false;
    }
    // Reached only when type holds a value that matches none of the cases above.
    return false;
}

}  // namespace Tamsel
