#pragma once
#include <optional>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace instancing_test {

// The pooled collider objects of these tests carry a "ScatterBox", a box collider that
// template files can name. Kept apart from the drawing headers, which clash with the physics
// ones in a single file.
struct BoxShape {
    engine::Vec3 size;
    engine::Vec3 center;
};
std::optional<BoxShape> boxShapeOf(const engine::SceneObject& object);

}  // namespace instancing_test
