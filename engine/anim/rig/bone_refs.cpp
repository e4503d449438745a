/*
 * Keeps handles_ and bones_ in step by index, with resolve refreshing the plain pointers from the
 * handles when the structure version differs from the last one seen.
 */
#include "engine/anim/rig/bone_refs.h"

#include "engine/core/scene_object.h"

namespace engine {

int BoneRefs::add(Transform* bone) {
    if (!bone) return -1;
    for (size_t i = 0; i < handles_.size(); ++i) {
        if (handles_[i].get() == &bone->object()) return static_cast<int>(i);
    }
    handles_.emplace_back(&bone->object());
    bones_.push_back(bone);
    resolvedAt_ = 0;
    return static_cast<int>(handles_.size() - 1);
}

void BoneRefs::clear() {
    handles_.clear();
    bones_.clear();
    resolvedAt_ = 0;
}

void BoneRefs::resolve(uint64_t structureVersion) {
    // Zero marks a list not yet looked up, so a version of zero never counts as a match.
    if (resolvedAt_ == structureVersion && structureVersion != 0) return;
    for (size_t i = 0; i < handles_.size(); ++i) {
        SceneObject* o = handles_[i].get();
        bones_[i] = o ? &o->transform() : nullptr;
    }
    resolvedAt_ = structureVersion;
}

}  // namespace engine
