#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace Tamsel {

// Queues instanced draws of every sub-mesh of `mesh`, sub-mesh s with materials[s], over the
// matrices in slices of at most `slice` copies. A sub-mesh without a material cannot be
// drawn: it is skipped, and reported once per `reported` flag.
void DrawInstancedSlices(engine::RenderSystem& render,
                         const std::shared_ptr<const engine::Mesh>& mesh,
                         const std::vector<engine::MaterialRef>& materials,
                         std::span<const glm::mat4> matrices, std::size_t slice, bool& reported);

}  // namespace Tamsel
