#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The points of a humanoid that full-body IK can pull.
enum class FullBodyEffector {
    Body,
    LeftShoulder,
    RightShoulder,
    LeftHand,
    RightHand,
    LeftFoot,
    RightFoot,
    Count
};
constexpr int kFullBodyEffectorCount = static_cast<int>(FullBodyEffector::Count);

// A goal for one effector: a target object to follow, or a fixed world position and
// rotation when there is none; weights from 0 (animation) to 1 (on the goal).
struct IkEffector {
    Handle<SceneObject> target;
    Vec3 position{0, 0, 0};
    Quat rotation = identityQuat();
    float positionWeight = 0;
    float rotationWeight = 0;

    void setTarget(Transform* t) { target = t ? &t->object() : nullptr; }
    Transform* targetTransform() const {
        SceneObject* o = target.get();
        return o ? &o->transform() : nullptr;
    }
    Vec3 goalPosition() const {
        Transform* t = targetTransform();
        return t ? t->position() : position;
    }
    Quat goalRotation() const {
        Transform* t = targetTransform();
        return t ? t->rotation() : rotation;
    }
};

}  // namespace engine
