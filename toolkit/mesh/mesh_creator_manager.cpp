/*
 * Keeps three groups of instanced meshes and draws them all after each update. Scattered items are
 * recomputed through the handler on their count, dynamic batches before every draw, and static
 * batches when a transform is added or through the handler on theirs. The Add methods share
 * Register, which groups transforms by key within one list and hands back the batch and the id
 * within it.
 */
#include "toolkit/mesh/mesh_creator_manager.h"

#include "engine/assets/registrar.h"
#include "engine/render/render_asset_fields.h"
#include "engine/render/render_system.h"

namespace Tamsel {

static const auto kMeshItem = engine::Registrar<MeshItem>("MeshItem")
                                  .field("mesh", &MeshItem::mesh, engine::readMeshReference)
                                  .field("mat", &MeshItem::mat, engine::readMaterialList)
                                  .field("seed", &MeshItem::seed)
                                  .field("positions", &MeshItem::positions)
                                  .field("randomSize", &MeshItem::randomSize)
                                  .field("randomRotation", &MeshItem::randomRotation)
                                  .field("collider", &MeshItem::collider)
                                  .field("col", &MeshItem::col)
                                  .field("colliderSize", &MeshItem::colliderSize)
                                  .field("radius", &MeshItem::radius)
                                  .field("height", &MeshItem::height)
                                  .field("colliderCenter", &MeshItem::colliderCenter);

static const auto kRegistration = engine::Registrar<MeshCreatorManager>("MeshCreatorManager")
                                      .field("batches", &MeshCreatorManager::batches);

glm::ivec2 MeshCreatorManager::Register(std::vector<BatchRef>& list, const std::string& key,
                                        std::shared_ptr<const engine::Mesh> m,
                                        std::vector<engine::MaterialRef> materials,
                                        const engine::Transform& transform, BatchRef& ref) {
    BatchRef batch;
    // The first batch with the key wins. On a match the mesh and materials passed in are dropped,
    // so the first registration decides how the whole batch looks.
    for (const BatchRef& b : list) {
        if (b->meshName == key) {
            batch = b;
            break;
        }
    }
    // Recorded now because batch is non-null by the time the list is extended below.
    const bool fresh = !batch;
    if (fresh) {
        batch = std::make_shared<MeshTransform>();
        batch->meshName = key;
        batch->mesh = std::move(m);
        batch->mat = std::move(materials);
    }
    const glm::ivec2 id = batch->Add(transform);
    // Needed for static batches above all: adding to an existing one leaves the list size as it
    // was, and the frame pass does not recompute them.
    batch->Compute();
    // Must come before the push, which moves batch away and leaves it empty.
    ref = batch;
    if (fresh) list.push_back(std::move(batch));
    return id;
}

glm::ivec2 MeshCreatorManager::AddMesh(std::shared_ptr<const engine::Mesh> m,
                                       std::vector<engine::MaterialRef> materials,
                                       const engine::Transform& transform, BatchRef& ref) {
    // The name has to be read before m is moved into the call. Null meshes all share one key and
    // so one batch.
    const std::string key = m ? m->name : std::string();
    return Register(dynamicBatch, key, std::move(m), std::move(materials), transform, ref);
}

glm::ivec2 MeshCreatorManager::AddMeshByName(const std::string& meshName,
                                             std::shared_ptr<const engine::Mesh> m,
                                             std::vector<engine::MaterialRef> materials,
                                             const engine::Transform& transform, BatchRef& ref) {
    // A chosen key can keep the same mesh in separate batches. It shares the list with AddMesh, so
    // a key equal to a mesh name joins that mesh's batch.
    return Register(dynamicBatch, meshName, std::move(m), std::move(materials), transform, ref);
}

glm::ivec2 MeshCreatorManager::AddMeshStatic(std::shared_ptr<const engine::Mesh> m,
                                             std::vector<engine::MaterialRef> materials,
                                             const engine::Transform& transform, BatchRef& ref) {
    const std::string key = m ? m->name : std::string();
    return Register(staticBatch, key, std::move(m), std::move(materials), transform, ref);
}

void MeshCreatorManager::Merge(std::span<const MeshItem> items) {
    // Items are copied in without being computed; the new size reaches batchCount in the next
    // onAfterUpdate. The span must not point into batches itself, since the insertion may
    // reallocate it.
    batches.insert(batches.end(), items.begin(), items.end());
}

void MeshCreatorManager::onStart() {
    batchCount.ValueChanged.add([this] { RebuildScattered(); }, this);
    staticBatchCount.ValueChanged.add([this] { RecomputeStatic(); }, this);
}

void MeshCreatorManager::RebuildScattered() {
    // Every item is redone, not just the new ones: merging one item into ten computes eleven, and
    // colliders are built again for those that have a type.
    for (MeshItem& item : batches) {
        item.Compute();
        if (item.collider != ColliderType::None) item.BuildCollider(transform());
    }
}

void MeshCreatorManager::RecomputeStatic() {
    for (const BatchRef& b : staticBatch) b->Compute();
}

void MeshCreatorManager::onAfterUpdate() {
    // Both counts are set before drawing, so work done by their handlers is in place for this
    // frame's draws. They carry sizes only: replacing one item with another sets the same number
    // again.
    batchCount.Value(static_cast<int>(batches.size()));
    staticBatchCount.Value(static_cast<int>(staticBatch.size()));

    engine::RenderSystem& render = runtime().system<engine::RenderSystem>();
    for (MeshItem& item : batches) item.Draw(render);
    for (const BatchRef& b : dynamicBatch) {
        // Recomputing here lets a dynamic batch pick up changes since the last frame, at a cost
        // the static loop below avoids.
        b->Compute();
        b->Draw(render);
    }
    for (const BatchRef& b : staticBatch) b->Draw(render);
}

}  // namespace Tamsel
