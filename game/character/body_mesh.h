#pragma once
#include <vector>

#include "engine/assets/read_context.h"
#include "engine/render/material.h"

namespace engine {
class SceneObject;
}

// The character's visible mesh: the object carrying its renderer, and its materials.
namespace BodyMesh {

// The first object at or below root that carries a renderer, or nothing.
engine::SceneObject* Find(engine::SceneObject& root);
// Gives the renderer on body these materials; nothing without a body or a renderer.
void PutMaterials(engine::SceneObject* body, const std::vector<engine::MaterialRef>& materials);
// Reads a list of material files for an object file's field.
bool ReadMaterials(const engine::Json& value, std::vector<engine::MaterialRef>& out,
                   engine::ReadContext& ctx);

}  // namespace BodyMesh
