/*
 * Keeps registered bones and their remembered local poses in arrays that share one slot index,
 * with a flag marking the slots handed out for writing.
 */
#include "engine/anim/ik/bone_fixer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void BoneFixer::clear() {
    bones_.clear();
    positions_.clear();
    rotations_.clear();
    changed_.clear();
}

int BoneFixer::add(Transform* bone) {
    const int slot = bones_.add(bone);
    // The cast keeps the comparison signed: -1 stays below even an empty size, so a null bone is
    // not dereferenced, and a known slot keeps its first pose.
    if (slot >= static_cast<int>(positions_.size())) {
        positions_.push_back(bone->localPosition());
        rotations_.push_back(bone->localRotation());
        changed_.push_back(0);
    }
    return slot;
}

bool BoneFixer::anyChanged() const {
    return std::find(changed_.begin(), changed_.end(), uint8_t(1)) != changed_.end();
}

void BoneFixer::restore(uint64_t structureVersion) {
    if (!anyChanged()) return;
    resolve(structureVersion);
    for (size_t i = 0; i < changed_.size(); ++i) {
        if (!changed_[i]) continue;
        changed_[i] = 0;
        if (Transform* t = bones_[static_cast<int>(i)]) {
            t->setLocalPosition(positions_[i]);
            t->setLocalRotation(rotations_[i]);
        }
    }
}

}  // namespace engine
