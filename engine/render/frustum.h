#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

// The six planes of a view-projection matrix (GL clip space), for culling boxes.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the box is surely outside.
    bool intersects(const MeshBounds& box) const;

  private:
    std::array<Vec4, 6> planes_;  // inside: dot(xyz, p) + w >= 0
};

}  // namespace engine
