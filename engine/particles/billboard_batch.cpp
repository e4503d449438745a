#include "engine/particles/billboard_batch.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"

namespace engine {

void BillboardBatch::begin(Runtime& rt) {
    matrices_.clear();
    // The quad faces -z, towards a camera looking down +z: turned as the camera is, it
    // faces the camera.
    Camera* camera = Camera::main(rt);
    facing_ = camera ? camera->transform().rotation() : identityQuat();
}

void BillboardBatch::draw(DrawList& out, const Material* material) {
    if (matrices_.empty() || !material) return;
    static const std::shared_ptr<const Mesh> quad = primitiveMesh(PrimitiveType::Quad);
    std::span<const Mat4> all(matrices_);
    for (size_t first = 0; first < all.size(); first += RenderSystem::kMaxInstancesPerCall) {
        size_t n = std::min<size_t>(RenderSystem::kMaxInstancesPerCall, all.size() - first);
        out.addInstanced(*quad, 0, material, all.subspan(first, n), false, false);
    }
}

}  // namespace engine
