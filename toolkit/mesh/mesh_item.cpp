/*
 * Scatters a mesh over given positions and keeps colliders in line with the copies. Compute fills
 * the matrices together with the size and rotation lists; BuildCollider reads those two lists and
 * Draw reads the matrices, so a new seed takes effect only after Compute runs again.
 */
#include "toolkit/mesh/mesh_item.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "toolkit/jobs/do_job.h"
#include "toolkit/mesh/collider_shape.h"
#include "toolkit/mesh/instanced_draw.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

void MeshItem::Compute() {
    m4 =
        DoJob::ComputeM4Random(positions, randomSize, randomRotation, sizeList, rotationList, seed);
}

void MeshItem::BuildCollider(engine::Transform& parent) {
    DictPool* pool = DictPool::Require("MeshItem.BuildCollider");
    if (!pool) return;

    std::vector<engine::Transform*> previous;
    for (const auto& c : colliders) {
        // Handles that no longer resolve are left out of what goes back to the pool.
        if (engine::Transform* t = c.get()) previous.push_back(t);
    }
    if (!previous.empty()) pool->Destroy(previous);
    colliders.clear();

    std::vector<engine::Transform*> placed;
    std::vector<glm::vec3> at, sizes, turns;
    // The shortest list sets the count, so positions added since the last Compute get no collider
    // instead of an out-of-range read: 5 positions with 3 sizes and rotations place 3.
    const size_t count = std::min({positions.size(), sizeList.size(), rotationList.size()});
    for (size_t i = 0; i < count; ++i) {
        engine::SceneObject* o = pool->Create(col, &parent);
        if (!o) break;  // no template: reported by the pool, and every copy would fail alike
        ShapeCollider(*o);
        placed.push_back(&o->transform());
        at.push_back(positions[i]);
        sizes.push_back(sizeList[i]);
        turns.push_back(rotationList[i]);
    }
    DoJob::SetPosition(placed, at, sizes, turns);
    colliders.assign(placed.begin(), placed.end());
}

void MeshItem::ShapeCollider(engine::SceneObject& object) {
    const ColliderShape shape{collider, colliderCenter, colliderSize, radius, height};
    // The shape is applied first, so each collider is still tried after the one report.
    if (ApplyColliderShape(object, shape) || reportedShape_) return;
    std::string line = "MeshItem: the collider object \"" + object.name();
    line += "\" has no collider of the kind asked for; it is placed as it is";
    engine::Log::error(line);
    reportedShape_ = true;
}

void MeshItem::Draw(engine::RenderSystem& render) {
    DrawInstancedSlices(render, mesh, mat, m4, m4.size(), reportedMaterials_);
}

}  // namespace Tamsel
