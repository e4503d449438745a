/*
 * Splits a list of instance matrices into bounded draw calls, repeated for each sub-mesh that has
 * a material. Nothing is queued for a null mesh or an empty list.
 */
#include "toolkit/mesh/instanced_draw.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace Tamsel {

void DrawInstancedSlices(engine::RenderSystem& render,
                         const std::shared_ptr<const engine::Mesh>& mesh,
                         const std::vector<engine::MaterialRef>& materials,
                         std::span<const glm::mat4> matrices, std::size_t slice, bool& reported) {
    if (!mesh || matrices.empty()) return;
    // A slice of 0 would never advance the loop below.
    slice = std::max<std::size_t>(slice, 1);
    const int subMeshes = mesh->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (slot >= materials.size() || !materials[slot]) {
            // The flag belongs to the caller and outlives this call, so drawing every frame does
            // not repeat the message.
            if (!reported) {
                std::string line = "Instanced mesh \"" + mesh->name + "\" has ";
                line += std::to_string(subMeshes) + " sub-meshes but materials for ";
                line +=
                    std::to_string(materials.size()) + ": the sub-meshes without one are not drawn";
                engine::Log::error(line);
                reported = true;
            }
            continue;
        }
        for (std::size_t begin = 0; begin < matrices.size(); begin += slice) {
            // The last slice takes the remainder: 2500 matrices in slices of 1000 give 1000, 1000
            // and 500.
            const std::size_t count = std::min(slice, matrices.size() - begin);
            render.drawMeshInstanced(mesh, s, materials[slot], matrices.subspan(begin, count));
        }
    }
}

}  // namespace Tamsel
