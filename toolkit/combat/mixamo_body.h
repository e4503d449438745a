#pragma once
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "toolkit/core/component_has_default.h"

namespace Tamsel {

// A bone with its rigid body and collider (each empty when the bone has none). An empty
// Mussle, without a bone, stands for a bone the rig lacks.
struct Mussle {
    engine::Handle<engine::Transform> mussle;
    engine::Handle<engine::RigidBody> rb;
    engine::Handle<engine::Collider> collider;

    bool empty() const { return !mussle; }
};

// Eight named bones of a character rigged with the "mixamorig:" bone names, looked up in
// the editor and stored with the character.
class MixamoBody : public ComponentHasDefault {
  public:
    Mussle head;
    Mussle headTop;
    Mussle leftHand;
    Mussle rightHand;
    Mussle leftFoot;
    Mussle rightFoot;
    Mussle body;
    Mussle hips;

    // Empty when there is no bone.
    static Mussle CreateMussle(engine::Transform* bone);

    // Finds every bone below the component by name.
    void GetProperty() override;
    void SetDefault() override {}
    // The editor's check when the component is edited: looks the bones up while hips is empty.
    void Validate() {
        if (hips.empty()) GetProperty();
    }
};

}  // namespace Tamsel
