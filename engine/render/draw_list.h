#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// One draw call: a sub-mesh with one material, at one matrix or at a run of instance matrices.
// Pointers stay valid for the frame being drawn (renderers and the frame queue own the
// meshes and materials).
struct DrawCommand {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1};
    uint32_t firstInstance = 0;  // into DrawList::instances
    uint32_t instanceCount = 0;  // 0: a single draw at `model`
    MeshBounds worldBounds;
    bool castShadows = true;
    bool receiveShadows = true;
    float viewDepth = 0;  // filled while sorting

    bool instanced() const { return instanceCount > 0; }
};

// What renderers hand in for a frame. Reused between frames so collecting allocates nothing
// once it has grown.
class DrawList {
  public:
    void clear() {
        commands.clear();
        instances.clear();
    }
    void add(const Mesh& mesh, int subMesh, const Material* material, const Mat4& model,
             bool castShadows = true, bool receiveShadows = true);
    // With the world box given by the caller, for meshes whose vertices may be written later.
    void add(const Mesh& mesh, int subMesh, const Material* material, const Mat4& model,
             const MeshBounds& worldBounds, bool castShadows = true, bool receiveShadows = true);
    // Every sub-mesh of a mesh, with materials by slot (slots past the list reuse the last
    // material, as a renderer with fewer materials than sub-meshes does).
    void addMesh(const Mesh& mesh, std::span<const MaterialRef> materials, const Mat4& model,
                 bool castShadows = true, bool receiveShadows = true);
    void addInstanced(const Mesh& mesh, int subMesh, const Material* material,
                      std::span<const Mat4> matrices, bool castShadows = true,
                      bool receiveShadows = true);

    std::vector<DrawCommand> commands;
    std::vector<Mat4> instances;
    // False when the backend only counts draws. A renderer that rebuilds its mesh every frame
    // may then leave the vertices unwritten, as long as its index counts and the world box it
    // hands in are those of this frame.
    bool geometryNeeded = true;
};

}  // namespace engine
