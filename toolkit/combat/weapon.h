#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/sphere_collider.h"
#include "toolkit/combat/gun_interfaces.h"
#include "toolkit/combat/player_weapon_setting.h"
#include "toolkit/core/component_has_default.h"

namespace Tamsel {

// A weapon a character wears: its hands reach for the two grips, its numbers come from a
// PlayerWeaponSetting. Without a setting it stays idle.
class Weapon : public ComponentSetting<PlayerWeaponSetting> {
  public:
    engine::Handle<engine::Transform> leftHandTarget;
    engine::Handle<engine::Transform> rightHandTarget;
    // The weapon's own trigger sphere; its radius is the targeting range.
    engine::Handle<engine::SphereCollider> myTrigger;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    float AudioVolume = 1;
    engine::Handle<IWeaponHolder> holder;
    // Per barrel: seconds left until it may fire.
    std::vector<float> interval;
    // The holder's body that is turned toward targets: the weapon's parent.
    engine::Handle<engine::Transform> lookBody;

    // Gives the weapon to a wearer, whose hands reach for the grips.
    void Wear(IWeaponHolder* t);
    // One of the shot sounds, at the weapon.
    void PlayAudio();

    // Editor defaults: the own sphere as the trigger, the grips by name.
    void SetDefault() override;

    void onStart() override { Start(); }

  protected:
    virtual void Start();
    // Whether the start found a setting; an idle weapon's hooks do nothing.
    bool ready() const { return ready_ && setting != nullptr; }

  private:
    bool ready_ = false;
};

}  // namespace Tamsel
