/*
 * Registers an empty BoxCollider subclass under a name that templates can use, and reads a box's
 * size and center back as plain values.
 */
#include "scatter_box.h"

#include "engine/assets/registrar.h"
#include "engine/physics/box_collider.h"

namespace instancing_test {

namespace {
class ScatterBox : public engine::BoxCollider {};
const auto kScatterBox = engine::Registrar<ScatterBox>("ScatterBox");
}  // namespace

std::optional<BoxShape> boxShapeOf(const engine::SceneObject& object) {
    const auto* box = object.getComponent<engine::BoxCollider>();
    if (!box) return std::nullopt;
    return BoxShape{box->size(), box->center()};
}

}  // namespace instancing_test
