#pragma once
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "toolkit/combat/gun_interfaces.h"

namespace Tamsel {

// The showcase's wearer: a humanoid whose IK hands take the grips of the gun below it.
class ShowcaseHolder : public engine::Component, public IWeaponHolder {
  public:
    engine::InteractionSystem* GetInteractionSystem() override;
    engine::Renderer* GetBody() override;

    // Puts on the first weapon below it.
    void onStart() override;
};

// A flash of sparks at the muzzle on every shot, tinted like the wearer's body.
class ShowcaseMuzzleFlash : public engine::Component, public IGunFire {
  public:
    void Fire(engine::Renderer* body) override;
};

}  // namespace Tamsel
