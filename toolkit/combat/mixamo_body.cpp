/*
 * Fills the bone fields by searching the hierarchy for fixed names. GetProperty walks a table
 * pairing each field with its bone name and has CreateMussle turn the search result into a bone
 * with its physics parts. A bone that is not found yields an empty Mussle, not an error.
 */
#include "toolkit/combat/mixamo_body.h"

#include <utility>

#include "engine/assets/registrar.h"
#include "toolkit/core/transform_extensions.h"

namespace Tamsel {

namespace {

const auto kMussle = engine::Registrar<Mussle>("Mussle")
                         .field("mussle", &Mussle::mussle)
                         .field("rb", &Mussle::rb)
                         .field("collider", &Mussle::collider);
const auto kRegistration = engine::Registrar<MixamoBody>("MixamoBody")
                               .field("head", &MixamoBody::head)
                               .field("headTop", &MixamoBody::headTop)
                               .field("leftHand", &MixamoBody::leftHand)
                               .field("rightHand", &MixamoBody::rightHand)
                               .field("leftFoot", &MixamoBody::leftFoot)
                               .field("rightFoot", &MixamoBody::rightFoot)
                               .field("body", &MixamoBody::body)
                               .field("hips", &MixamoBody::hips);

}  // namespace

Mussle MixamoBody::CreateMussle(engine::Transform* bone) {
    if (!bone) return {};
    return {bone, bone->object().getComponent<engine::RigidBody>(),
            bone->object().getComponent<engine::Collider>()};
}

void MixamoBody::GetProperty() {
    // Pointers to members let one loop fill separate fields; another bone needs a row here as well
    // as its field and registration.
    const std::pair<Mussle MixamoBody::*, const char*> bones[] = {
        {&MixamoBody::head, "mixamorig:Head"},
        {&MixamoBody::headTop, "mixamorig:HeadTop_End"},
        {&MixamoBody::leftHand, "mixamorig:LeftHand"},
        {&MixamoBody::rightHand, "mixamorig:RightHand"},
        {&MixamoBody::leftFoot, "mixamorig:LeftFoot"},
        {&MixamoBody::rightFoot, "mixamorig:RightFoot"},
        {&MixamoBody::body, "mixamorig:Spine2"},
        {&MixamoBody::hips, "mixamorig:Hips"},
    };
    for (auto [field, name] : bones) {
        // Assigns even when the search fails, so a repeated lookup clears a reference whose bone
        // is gone or renamed.
        this->*field = CreateMussle(TamselExtensions::FindChildByName(transform(), name));
    }
}

}  // namespace Tamsel
