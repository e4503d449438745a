#pragma once
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace Tamsel::showcase {

// Draws the object as a built-in shape ("Box", "Sphere", "Capsule", ...) of one colour.
// Kept apart from the physics set-up: the drawing and physics headers do not mix.
void addLook(engine::SceneObject& object, std::string_view shape, const engine::Color& colour);

}  // namespace Tamsel::showcase
