#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/enum_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace Tamsel {

enum class EasyRagdollType : int { Alive = 0, Dead = 1 };

// Switches a rigged character between the animated mode (animator on, bone bodies
// kinematic, bone colliders off, the root's own body and collider doing the work) and the
// ragdoll mode (animator off, bone bodies falling, bone colliders on). The references are
// gathered once by GetMuscle, in the editor, and stored with the character.
class EasyRagdoll : public engine::Component {
  public:
    EasyRagdollType state = EasyRagdollType::Alive;
    engine::Handle<engine::Animator> ani;
    // Every body and collider below the root and on it, except the root's own.
    std::vector<engine::Handle<engine::RigidBody>> muscles;
    std::vector<engine::Handle<engine::Collider>> muscleColliders;
    engine::Handle<engine::RigidBody> myBody;
    engine::Handle<engine::Collider> myCollider;

    EasyRagdollType State() const { return state; }
    void State(EasyRagdollType value) { ChangeState(value); }
    void ChangeState(EasyRagdollType value);
    // Applies `state`; references still empty are skipped.
    void UpdateRagdoll();
    // Editor action: fills the references from the root and its descendants.
    void GetMuscle();

    void onStart() override { UpdateRagdoll(); }
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::EasyRagdollType> {
    static constexpr std::string_view fullName = "Tamsel.EasyRagdollType";
    static constexpr engine::EnumEntry<Tamsel::EasyRagdollType> values[] = {
        {Tamsel::EasyRagdollType::Alive, "Alive"}, {Tamsel::EasyRagdollType::Dead, "Dead"}};
};
