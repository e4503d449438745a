#include "engine/render/limb_renderer.h"

#include <cmath>

#include "engine/assets/registrar.h"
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
constexpr int kCapRings = 4;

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

void LimbRenderer::gatherBone(const Transform& bone, const Mat4& world, Vec3 lossyScale,
                              int depth) {
    if (depth > kMaxDepth || !bone.object().activeInHierarchy()) return;
    // World poses go down the hierarchy once instead of each bone climbing to the root.
    Vec3 from = Vec3(world[3]);
    float scale = glm::length(lossyScale) / std::sqrt(3.0f);
    bool drewLimb = false;
    for (const Transform* child : bone.children()) {
        if (!child->object().activeInHierarchy()) continue;
        Mat4 childWorld =
            world * trsMatrix(child->localPosition(), child->localRotation(), child->localScale());
        limbs_.push_back({from, Vec3(childWorld[3]), radiusFor(bone.name()) * scale});
        drewLimb = true;
        gatherBone(*child, childWorld, lossyScale * child->localScale(), depth + 1);
    }
    if (!drewLimb && bone.parent()) limbs_.push_back({from, from, leafRadius * scale});
}

MeshBounds LimbRenderer::poseBounds() const {
    MeshBounds b{limbs_.front().a, limbs_.front().a};
    for (const Limb& l : limbs_) {
        Vec3 r(l.radius);
        b.min = glm::min(b.min, glm::min(l.a, l.b) - r);
        b.max = glm::max(b.max, glm::max(l.a, l.b) + r);
    }
    return b;
}

void LimbRenderer::fitTopology() const {
    // Every limb has the same triangles, so they change only with the number of limbs.
    if (!tessellation_ || tessellation_->segments() != std::max(3, segments)) {
        tessellation_.emplace(segments, kCapRings);
        mesh_.indices.clear();
    }
    size_t perLimb = tessellation_->indices().size();
    size_t vertices = limbs_.size() * tessellation_->vertexCount();
    if (mesh_.indices.size() == limbs_.size() * perLimb && mesh_.vertices.size() == vertices)
        return;
    mesh_.indices.clear();
    mesh_.indices.reserve(limbs_.size() * perLimb);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        uint32_t base = static_cast<uint32_t>(i * tessellation_->vertexCount());
        for (uint32_t k : tessellation_->indices()) mesh_.indices.push_back(base + k);
    }
    mesh_.vertices.resize(vertices);
}

void LimbRenderer::writeVertices() const {
    std::span<Vertex> out(mesh_.vertices);
    size_t n = tessellation_->vertexCount();
    for (size_t i = 0; i < limbs_.size(); ++i) {
        const Limb& l = limbs_[i];
        tessellation_->place(out.subspan(i * n, n), l.a, l.b, l.radius);
    }
    mesh_.markChanged();
    meshCurrent_ = true;
}

const Mesh& LimbRenderer::mesh() const {
    if (!meshCurrent_) writeVertices();
    return mesh_;
}

void LimbRenderer::collect(DrawList& out) {
    Transform* root = resolveRoot();
    limbs_.clear();
    gatherBone(*root, root->localToWorldMatrix(), root->lossyScale(), 0);
    fitTopology();
    meshCurrent_ = false;
    if (limbs_.empty()) {
        writeVertices();
        return;
    }
    if (out.geometryNeeded) {
        writeVertices();
        out.add(mesh_, 0, sharedMaterial(), Mat4(1), castShadows, receiveShadows);
        return;
    }
    // The box of the balls around every limb end holds the limbs; culling and counting need
    // no more.
    out.add(mesh_, 0, sharedMaterial(), Mat4(1), poseBounds(), castShadows, receiveShadows);
}

}  // namespace engine
