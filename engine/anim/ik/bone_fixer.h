#pragma once
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Remembers the local pose of the bones a solver writes, and puts it back each frame
// before the animators run, so solver output never feeds into the next frame's solve.
class BoneFixer {
  public:
    void clear() { bones_.clear(); }
    void add(Transform* bone);
    void restore() const;

  private:
    struct Saved {
        Handle<SceneObject> bone;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Saved> bones_;
};

}  // namespace engine
