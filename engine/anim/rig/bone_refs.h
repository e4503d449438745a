#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class SceneObject;
class Transform;

// The bones a pose driver works on every frame. They are kept as handles, so a destroyed
// bone reads as null, and looked up only when the scenes' structure has moved since the
// last look (Runtime::structureVersion: no object is destroyed while it stays put), not
// once per bone per frame.
class BoneRefs {
  public:
    // The bone's index, the same for a bone added twice; -1 for null.
    int add(Transform* bone);
    void clear();
    int size() const { return static_cast<int>(handles_.size()); }
    bool empty() const { return handles_.empty(); }

    // Brings the pointers up to date with the scenes' structure; call it once before a piece
    // of work reads them.
    void resolve(uint64_t structureVersion);
    // The bone at an index (as of the last resolve), null when its object is gone.
    Transform* operator[](int index) const { return bones_[static_cast<size_t>(index)]; }
    Transform* at(int index) const { return index >= 0 ? (*this)[index] : nullptr; }

  private:
    std::vector<Handle<SceneObject>> handles_;
    std::vector<Transform*> bones_;
    uint64_t resolvedAt_ = 0;  // 0: not looked up since the last add
};

}  // namespace engine
