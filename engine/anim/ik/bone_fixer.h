#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/rig/bone_refs.h"
#include "engine/core/math.h"

namespace engine {

// Remembers the local pose of the bones a solver writes, and puts back each frame, before
// the animators run, those the solver changed since: solver output never feeds into the
// next frame's solve, and a bone no clip animates returns to rest once the solver lets go.
// The solver reaches its bones through the fixer, by slot, and says which it changes.
class BoneFixer {
  public:
    void clear();
    // The bone's slot, remembering its local pose as it is now (the same slot for a bone
    // added twice); -1 for null.
    int add(Transform* bone);
    // Brings the bones up to date with the scenes' structure (see BoneRefs); call it once
    // before a piece of work reaches bones through the fixer.
    void resolve(uint64_t structureVersion) { bones_.resolve(structureVersion); }
    // The bone in a slot, null for -1 or a destroyed bone.
    Transform* bone(int slot) const { return bones_.at(slot); }
    // The same, for writing: it is put back at the next restore.
    Transform* change(int slot) {
        if (slot >= 0) changed_[static_cast<size_t>(slot)] = 1;
        return bones_.at(slot);
    }
    void changeAll() { std::fill(changed_.begin(), changed_.end(), uint8_t(1)); }
    bool anyChanged() const;
    // Puts back the bones changed since the last restore (resolving them first).
    void restore(uint64_t structureVersion);

  private:
    BoneRefs bones_;
    std::vector<Vec3> positions_;
    std::vector<Quat> rotations_;
    std::vector<uint8_t> changed_;
};

}  // namespace engine
