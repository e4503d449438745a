#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace engine {

// The mesh an object shows: a loaded or generated mesh, else one of the built-in shapes.
class MeshFilter : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::None;

    // The mesh to draw: `mesh` when set, else the primitive's shared mesh (null for neither).
    const Mesh* sharedMesh() const {
        if (mesh) return mesh.get();
        if (primitive == PrimitiveType::None) return nullptr;
        return primitiveMesh(primitive).get();
    }
};

}  // namespace engine
