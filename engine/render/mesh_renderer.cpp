/*
 * Hands an object's mesh to the draw list with the materials and shadow flags registered here as
 * fields, and offers a helper that turns an object into a primitive shape. The mesh belongs to the
 * MeshFilter on the same object, so without a filter, or with one that yields no mesh, nothing is
 * drawn.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/assets/registrar.h"
#include "engine/render/render_asset_fields.h"

namespace engine {

namespace {
const auto kRegistration = Registrar<MeshRenderer>("MeshRenderer")
                               .field("materials", &MeshRenderer::materials, readMaterialList)
                               .field("castShadows", &MeshRenderer::castShadows)
                               .field("receiveShadows", &MeshRenderer::receiveShadows);
}  // namespace

void MeshRenderer::collect(DrawList& out) {
    // Looked up every frame: a filter added or swapped later is picked up without a hook.
    const MeshFilter* filter = getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return;
    out.addMesh(*mesh, materials, transform().localToWorldMatrix(), castShadows, receiveShadows);
}

MeshRenderer* addPrimitiveRenderer(SceneObject& object, PrimitiveType type, MaterialRef material) {
    MeshFilter* filter = object.getComponent<MeshFilter>();
    // Existing components are reused, so calling this again on an object changes its shape and
    // material instead of adding a second pair.
    if (!filter) filter = object.addComponent<MeshFilter>();
    filter->primitive = type;
    filter->mesh.reset();
    MeshRenderer* r = object.getComponent<MeshRenderer>();
    if (!r) r = object.addComponent<MeshRenderer>();
    r->setMaterial(std::move(material));
    return r;
}

}  // namespace engine
