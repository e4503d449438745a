#include "engine/render/limb_renderer.h"

#include <cmath>

#include "engine/assets/registrar.h"
#include "engine/render/primitives.h"
#include "engine/render/render_asset_fields.h"

namespace engine {

namespace {

const auto kWidth = Registrar<LimbWidth>("LimbWidth")
                        .field("bone", &LimbWidth::bone)
                        .field("radius", &LimbWidth::radius);
const auto kRegistration = Registrar<LimbRenderer>("LimbRenderer")
                               .field("materials", &LimbRenderer::materials, readMaterialList)
                               .field("castShadows", &LimbRenderer::castShadows)
                               .field("receiveShadows", &LimbRenderer::receiveShadows)
                               .field("rootBone", &LimbRenderer::rootBone)
                               .field("rootBoneName", &LimbRenderer::rootBoneName)
                               .field("limbRadius", &LimbRenderer::limbRadius)
                               .field("leafRadius", &LimbRenderer::leafRadius)
                               .field("widths", &LimbRenderer::widths)
                               .field("segments", &LimbRenderer::segments);

Transform* findDescendant(Transform& t, const std::string& name) {
    if (t.name() == name) return &t;
    for (Transform* c : t.children()) {
        if (Transform* f = findDescendant(*c, name)) return f;
    }
    return nullptr;
}

// Deeper than any rig; stops a cycle made by mistake from running away.
constexpr int kMaxDepth = 64;

}  // namespace

LimbRenderer::LimbRenderer() : mesh_("Limbs") {
    // Ordered so that longer names come before the shorter ones they contain.
    widths = {{"Head", 0.12f},   {"Neck", 0.05f},     {"Spine", 0.12f}, {"Hips", 0.1f},
              {"UpLeg", 0.075f}, {"ForeArm", 0.045f}, {"Arm", 0.05f},   {"Shoulder", 0.06f},
              {"Leg", 0.06f},    {"Foot", 0.045f}};
}

Transform* LimbRenderer::resolveRoot() {
    if (rootBone) return &rootBone->transform();
    if (Transform* t = findDescendant(transform(), rootBoneName)) return t;
    return &transform();
}

float LimbRenderer::radiusFor(std::string_view boneName) const {
    for (const LimbWidth& w : widths) {
        if (!w.bone.empty() && boneName.find(w.bone) != std::string::npos) return w.radius;
    }
    return limbRadius;
}

void LimbRenderer::appendBone(const Transform& bone, int depth) {
    if (depth > kMaxDepth || !bone.object().activeInHierarchy()) return;
    Vec3 from = bone.position();
    float scale = glm::length(bone.lossyScale()) / std::sqrt(3.0f);
    bool drewLimb = false;
    for (const Transform* child : bone.children()) {
        if (!child->object().activeInHierarchy()) continue;
        appendCapsule(mesh_, from, child->position(), radiusFor(bone.name()) * scale, segments, 4);
        drewLimb = true;
        appendBone(*child, depth + 1);
    }
    if (!drewLimb && bone.parent())
        appendCapsule(mesh_, from, from, leafRadius * scale, segments, 4);
}

void LimbRenderer::collect(DrawList& out) {
    Transform* root = resolveRoot();
    mesh_.vertices.clear();
    mesh_.indices.clear();
    appendBone(*root, 0);
    mesh_.markChanged();
    if (mesh_.indices.empty()) return;
    out.add(mesh_, 0, sharedMaterial(), Mat4(1), castShadows, receiveShadows);
}

}  // namespace engine
