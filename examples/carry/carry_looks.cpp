/*
 * Makes a new lit material on each call, named after the object, and passes it on with the shape,
 * so no two calls share a material.
 */
#include "examples/carry/carry_looks.h"

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace Tamsel::showcase {

void addLook(engine::SceneObject& object, std::string_view shape, const engine::Color& colour) {
    auto material =
        std::make_shared<engine::Material>(object.name(), engine::ShaderKind::Lit, colour);
    engine::addPrimitiveRenderer(object, engine::primitiveFromName(shape), material);
}

}  // namespace Tamsel::showcase
