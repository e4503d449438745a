#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "toolkit/core/component_has_default.h"
#include "toolkit/mesh/mesh_gpu_type.h"
#include "toolkit/mesh/mesh_transform.h"

namespace Tamsel {

// Hands its object's drawing to the instancing manager: the own renderer is switched off and
// the object becomes one copy in the batch of its mesh.
class MeshGPUInstance : public ComponentHasDefault {
  public:
    // Its own renderer and mesh filter; when left empty, the ones on the object are used.
    engine::Handle<engine::Renderer> renderer;
    MeshGPUType type = MeshGPUType::Dynamic;
    // Set: batched by the mesh's own name. Clear: batched by meshName.
    bool customName = false;
    std::string meshName;
    engine::Handle<engine::MeshFilter> meshFilter;
    std::shared_ptr<const engine::Mesh> mesh;
    glm::ivec2 id{0, 0};  // chunk index, index in the chunk
    std::shared_ptr<MeshTransform> meshItem;

    void SetDefault() override;
    // Logs the copy's stored position and the object's actual one.
    void Log();

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onAfterUpdate() override;

  private:
    engine::Renderer* OwnRenderer() const;
    std::shared_ptr<const engine::Mesh> FilterMesh() const;
    void Follow();
};

}  // namespace Tamsel
