/*
 * Stateless helpers around a character's renderer: Find yields the object to hand to PutMaterials,
 * and ReadMaterials fills the list it takes.
 */
#include "game/character/body_mesh.h"

#include "engine/core/scene_object.h"
#include "engine/render/render_asset_fields.h"
#include "engine/render/renderer.h"

namespace BodyMesh {

engine::SceneObject* Find(engine::SceneObject& root) {
    auto* r = root.getComponentInChildren<engine::Renderer>(true);
    return r ? &r->object() : nullptr;
}

void PutMaterials(engine::SceneObject* body, const std::vector<engine::MaterialRef>& materials) {
    if (!body) return;
    // The whole list is replaced, so materials beyond the new list's length do not remain.
    if (auto* r = body->getComponent<engine::Renderer>()) r->materials = materials;
}

bool ReadMaterials(const engine::Json& value, std::vector<engine::MaterialRef>& out,
                   engine::ReadContext& ctx) {
    return engine::readMaterialList(value, out, ctx);
}

}  // namespace BodyMesh
