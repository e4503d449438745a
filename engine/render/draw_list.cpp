/*
 * Turns meshes, materials and matrices into draw commands at the end of one list, dropping those
 * without a material or indices. addMesh sends each sub-mesh through the single-matrix add, while
 * addInstanced copies its matrices into the shared instance array and keeps only their start and
 * count in the command.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::add(const Mesh& mesh, int subMesh, const Material* material, const Mat4& model,
                   bool castShadows, bool receiveShadows) {
    add(mesh, subMesh, material, model, mesh.bounds().transformed(model), castShadows,
        receiveShadows);
}

void DrawList::add(const Mesh& mesh, int subMesh, const Material* material, const Mat4& model,
                   const MeshBounds& worldBounds, bool castShadows, bool receiveShadows) {
    if (!material || mesh.subMesh(subMesh).indexCount == 0) return;
    DrawCommand& c = commands.emplace_back();
    c.mesh = &mesh;
    c.subMesh = subMesh;
    c.material = material;
    c.model = model;
    c.worldBounds = worldBounds;
    c.castShadows = castShadows;
    c.receiveShadows = receiveShadows;
}

void DrawList::addMesh(const Mesh& mesh, std::span<const MaterialRef> materials, const Mat4& model,
                       bool castShadows, bool receiveShadows) {
    if (materials.empty()) return;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // With 2 materials and 4 sub-meshes the slots run 0, 1, 1, 1. The empty check above keeps
        // size() - 1 from wrapping.
        size_t slot = std::min(static_cast<size_t>(s), materials.size() - 1);
        add(mesh, s, materials[slot].get(), model, castShadows, receiveShadows);
    }
}

void DrawList::addInstanced(const Mesh& mesh, int subMesh, const Material* material,
                            std::span<const Mat4> matrices, bool castShadows, bool receiveShadows) {
    if (!material || matrices.empty() || mesh.subMesh(subMesh).indexCount == 0) return;
    DrawCommand& c = commands.emplace_back();
    c.mesh = &mesh;
    c.subMesh = subMesh;
    c.material = material;
    // Read before the matrices are pushed: with 5 already stored and 3 given, this run is 5 to 7.
    c.firstInstance = static_cast<uint32_t>(instances.size());
    c.instanceCount = static_cast<uint32_t>(matrices.size());
    c.castShadows = castShadows;
    c.receiveShadows = receiveShadows;
    // The union of every copy's box, for culling the call as a whole.
    bool first = true;
    for (const Mat4& m : matrices) {
        instances.push_back(m);
        MeshBounds b = mesh.bounds().transformed(m);
        // The first box replaces the default one, which would otherwise be merged into the union.
        if (first) {
            c.worldBounds = b;
            first = false;
        } else {
            c.worldBounds.min = glm::min(c.worldBounds.min, b.min);
            c.worldBounds.max = glm::max(c.worldBounds.max, b.max);
        }
    }
}

}  // namespace engine
