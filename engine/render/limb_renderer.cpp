/*
 * Draws a bone hierarchy as one mesh of limbs running from each bone to its active children. When
 * geometry is needed, collect() gathers the limbs, sizes the mesh and writes the vertices;
 * otherwise it works out only a box and a limb count, and mesh() does the rest if somebody asks.
 * poseCurrent_ and meshCurrent_ record which of those stages is out of date. Limb ends are stored
 * in world space, so the mesh is added with an identity matrix.
 */
#include "engine/render/limb_renderer.h"

#include <algorithm>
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

// Depth first, starting with `t` itself; the first exact match wins.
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
    // Looked up by name once; the bone is kept like one set in the editor.
    if (Transform* t = findDescendant(transform(), rootBoneName)) {
        rootBone = &t->object();
        return t;
    }
    // This fallback is not stored in rootBone, so the name is searched again next time and a bone
    // added later can still be found.
    return &transform();
}

// The first entry contained in the name wins, case included: "LeftForeArm" meets "ForeArm" (0.045)
// before "Arm" (0.05). Entries with an empty name are skipped, since an empty string is found in
// every name.
float LimbRenderer::radiusFor(std::string_view boneName) const {
    for (const LimbWidth& w : widths) {
        if (!w.bone.empty() && boneName.find(w.bone) != std::string::npos) return w.radius;
    }
    return limbRadius;
}

// `world` and `lossyScale` must already include this bone's own transform. An inactive bone cuts
// off everything below it.
void LimbRenderer::gatherBone(const Transform& bone, const Mat4& world, Vec3 lossyScale,
                              int depth) {
    if (depth > kMaxDepth || !bone.object().activeInHierarchy()) return;
    // World poses go down the hierarchy once instead of each bone climbing to the root.
    Vec3 from = Vec3(world[3]);
    // Turns three scales into one: (2, 2, 2) gives 2, and an uneven (1, 1, 2) gives sqrt(6 / 3),
    // about 1.41.
    float scale = glm::length(lossyScale) / std::sqrt(3.0f);
    bool drewLimb = false;
    for (const Transform* child : bone.children()) {
        if (!child->object().activeInHierarchy()) continue;
        Mat4 childWorld =
            world * trsMatrix(child->localPosition(), child->localRotation(), child->localScale());
        // The width follows the bone the limb starts from, not the child it leads to.
        limbs_.push_back({from, Vec3(childWorld[3]), radiusFor(bone.name()) * scale});
        drewLimb = true;
        gatherBone(*child, childWorld, lossyScale * child->localScale(), depth + 1);
    }
    // A bone without active children gets a limb with both ends at the same point. One that also
    // has no parent gets nothing, so a lone object yields no limbs.
    if (!drewLimb && bone.parent()) limbs_.push_back({from, from, leafRadius * scale});
}

void LimbRenderer::fitTopology(size_t limbCount) const {
    // Every limb has the same triangles, so they change only with the number of limbs.
    if (!tessellation_ || tessellation_->segments() != std::max(3, segments)) {
        tessellation_.emplace(segments, kCapRings);
        // Emptied so that the size test below cannot take indices of the old tessellation for
        // current ones.
        mesh_.indices.clear();
    }
    size_t perLimb = tessellation_->indices().size();
    size_t vertices = limbCount * tessellation_->vertexCount();
    if (mesh_.indices.size() == limbCount * perLimb && mesh_.vertices.size() == vertices) return;
    mesh_.indices.clear();
    mesh_.indices.reserve(limbCount * perLimb);
    for (size_t i = 0; i < limbCount; ++i) {
        // Each limb has its own copy of the vertices, so its indices are shifted: at 50 vertices
        // per limb, index 7 of limb 2 becomes 107.
        uint32_t base = static_cast<uint32_t>(i * tessellation_->vertexCount());
        for (uint32_t k : tessellation_->indices()) mesh_.indices.push_back(base + k);
    }
    mesh_.vertices.resize(vertices);
}

// Relies on fitTopology() having sized the vertices for exactly limbs_.size() limbs; each limb
// fills its own slice of n vertices.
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

// The pose comes first because gatherPose() clears meshCurrent_, which then makes writeVertices()
// run. The cast is needed since gathering may also store the root bone it found.
const Mesh& LimbRenderer::mesh() const {
    if (!poseCurrent_) const_cast<LimbRenderer*>(this)->gatherPose();
    if (!meshCurrent_) writeVertices();
    return mesh_;
}

void LimbRenderer::gatherPose() {
    Transform* root = resolveRoot();
    limbs_.clear();
    gatherBone(*root, root->localToWorldMatrix(), root->lossyScale(), 0);
    fitTopology(limbs_.size());
    poseCurrent_ = true;
    meshCurrent_ = false;
}

// No smaller than any unscaled radius gatherBone() can use, even if no bone matches the widest
// entry.
float LimbRenderer::thickest() const {
    float r = std::max(limbRadius, leafRadius);
    for (const LimbWidth& w : widths) r = std::max(r, w.radius);
    return r;
}

size_t LimbRenderer::boneBounds(const Transform& bone, const Mat4& world, Vec3 lossyScale,
                                int depth, float radius, MeshBounds& bounds) const {
    // The same walk as gatherBone, keeping only the box and the number of limbs.
    if (depth > kMaxDepth || !bone.object().activeInHierarchy()) return 0;
    const Vec3 at(world[3]);
    const Vec3 r(radius * glm::length(lossyScale) / std::sqrt(3.0f));
    bounds.min = glm::min(bounds.min, at - r);
    bounds.max = glm::max(bounds.max, at + r);
    size_t limbs = 0;
    for (const Transform* child : bone.children()) {
        if (!child->object().activeInHierarchy()) continue;
        ++limbs;
        limbs += boneBounds(
            *child,
            world * trsMatrix(child->localPosition(), child->localRotation(), child->localScale()),
            lossyScale * child->localScale(), depth + 1, radius, bounds);
    }
    // Mirrors the end limb in gatherBone(), as both walks must arrive at the same count. A chain
    // of three bones under a parent gives two limbs between them and one at the tip: 3.
    if (limbs == 0 && bone.parent()) limbs = 1;
    return limbs;
}

void LimbRenderer::collect(DrawList& out) {
    if (!out.geometryNeeded) {
        // Counting and culling need only a box around the bones, as wide as the thickest
        // limb: no limbs, names or vertices (they are made if someone reads the mesh).
        Transform* root = resolveRoot();
        // Makes the next mesh() call gather the bones afresh; meshCurrent_ can stay as it is
        // because gatherPose() resets it.
        poseCurrent_ = false;
        // Starts inside out so that the first bone sets both corners. If no bone is visited the
        // count is 0, and the box is never used.
        MeshBounds b{Vec3(1e30f), Vec3(-1e30f)};
        const size_t limbs =
            boneBounds(*root, root->localToWorldMatrix(), root->lossyScale(), 0, thickest(), b);
        // Gives the mesh its full number of indices for counting, while the vertex contents are
        // left unwritten.
        fitTopology(limbs);
        if (limbs == 0) return;
        out.add(mesh_, 0, sharedMaterial(), Mat4(1), b, castShadows, receiveShadows);
        return;
    }
    gatherPose();
    if (limbs_.empty()) {
        // Nothing is written for zero limbs, but the emptied mesh is still marked as changed and
        // current.
        writeVertices();
        return;
    }
    writeVertices();
    out.add(mesh_, 0, sharedMaterial(), Mat4(1), castShadows, receiveShadows);
}

}  // namespace engine
