#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "toolkit/core/singleton.h"
#include "toolkit/core/vc.h"
#include "toolkit/mesh/mesh_item.h"
#include "toolkit/mesh/mesh_transform.h"

namespace Tamsel {

// Gathers copies of the same mesh into batches and draws every batch with instanced calls
// after all frame updates: dynamic batches are recomputed every frame, static ones only when
// they gain a copy or the number of static batches changes, scattered batches (`batches`)
// when their number changes.
class MeshCreatorManager : public Singleton<MeshCreatorManager> {
  public:
    using BatchRef = std::shared_ptr<MeshTransform>;

    std::vector<BatchRef> dynamicBatch;
    std::vector<BatchRef> staticBatch;
    std::vector<MeshItem> batches;
    Vc<int> batchCount{0};
    Vc<int> staticBatchCount{0};

    // Each registers a copy at the transform's world pose and returns its address; `ref` is
    // set to its batch. Dynamic batches are keyed by the mesh's own name or by `meshName`;
    // a batch keeps the mesh and materials of its first copy.
    glm::ivec2 AddMesh(std::shared_ptr<const engine::Mesh> m,
                       std::vector<engine::MaterialRef> materials,
                       const engine::Transform& transform, BatchRef& ref);
    glm::ivec2 AddMeshByName(const std::string& meshName, std::shared_ptr<const engine::Mesh> m,
                             std::vector<engine::MaterialRef> materials,
                             const engine::Transform& transform, BatchRef& ref);
    glm::ivec2 AddMeshStatic(std::shared_ptr<const engine::Mesh> m,
                             std::vector<engine::MaterialRef> materials,
                             const engine::Transform& transform, BatchRef& ref);
    // Appends scattered batches; they are computed after the next frame's updates.
    void Merge(std::span<const MeshItem> items);

    void onStart() override;
    void onAfterUpdate() override;

  private:
    static glm::ivec2 Register(std::vector<BatchRef>& list, const std::string& key,
                               std::shared_ptr<const engine::Mesh> m,
                               std::vector<engine::MaterialRef> materials,
                               const engine::Transform& transform, BatchRef& ref);
    void RebuildScattered();
    void RecomputeStatic();
};

}  // namespace Tamsel
