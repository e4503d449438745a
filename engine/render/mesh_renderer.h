#pragma once
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with the renderer's materials, one draw per
// sub-mesh.
class MeshRenderer : public Renderer {
  public:
    void collect(DrawList& out) override;
};

// Gives an object a built-in shape with one material: a MeshFilter and a MeshRenderer.
MeshRenderer* addPrimitiveRenderer(SceneObject& object, PrimitiveType type, MaterialRef material);

}  // namespace engine
