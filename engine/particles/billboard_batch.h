#pragma once
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Runtime;

// Camera-facing unit quads for particles and trails, drawn as instanced calls of the
// built-in quad. Reused every frame, so drawing allocates nothing once it has grown.
class BillboardBatch {
  public:
    // Starts a frame of quads facing the runtime's main camera (the world's -z without one).
    void begin(Runtime& rt);
    void add(const Vec3& position, float size) {
        matrices_.push_back(trsMatrix(position, facing_, Vec3(size)));
    }
    void draw(DrawList& out, const Material* material);

  private:
    Quat facing_ = identityQuat();
    std::vector<Mat4> matrices_;
};

}  // namespace engine
