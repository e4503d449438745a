#include "engine/anim/ik/bone_fixer.h"

namespace engine {

void BoneFixer::add(Transform* bone) {
    if (!bone) return;
    for (const auto& s : bones_) {
        if (s.bone.get() == &bone->object()) return;
    }
    bones_.push_back(
        {Handle<SceneObject>(&bone->object()), bone->localPosition(), bone->localRotation()});
}

void BoneFixer::restore() const {
    for (const auto& s : bones_) {
        if (SceneObject* o = s.bone.get()) {
            o->transform().setLocalPosition(s.position);
            o->transform().setLocalRotation(s.rotation);
        }
    }
}

}  // namespace engine
