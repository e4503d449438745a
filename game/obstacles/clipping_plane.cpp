/*
 * Turns the object's position and up direction into a plane equation for the material's shader.
 */
#include "game/obstacles/clipping_plane.h"

#include "engine/assets/registrar.h"
#include "engine/render/render_asset_fields.h"

namespace {
// One material path, read as the renderers read theirs.
bool readMaterial(const engine::Json& value, engine::MaterialRef& out, engine::ReadContext& ctx) {
    std::vector<engine::MaterialRef> list;
    if (!engine::readMaterialList(engine::Json::array({value}), list, ctx)) return false;
    out = list.empty() ? nullptr : list.front();
    return true;
}

const auto kRegistration = engine::Registrar<ClippingPlane>("ClippingPlane")
                               .field("mat", &ClippingPlane::mat, readMaterial);
}  // namespace

void ClippingPlane::onUpdate() {
    engine::Material* m = mat.get();
    if (!m) return;
    const engine::Vec3 normal = transform().up();
    const engine::Vec3 point = transform().position();
    // With this w, dot(normal, p) + w is 0 on the plane and positive on the side the normal faces.
    // Up (0, 1, 0) at height 2 gives (0, 1, 0, -2).
    m->setVector("_Plane", engine::Vec4(normal, -glm::dot(normal, point)));
}
