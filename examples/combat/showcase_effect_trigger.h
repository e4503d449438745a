#pragma once
#include "engine/particles/particle_system.h"
#include "toolkit/combat/particle_trigger.h"

namespace Tamsel {

// The showcase's effects start by playing their particle system.
class ShowcaseEffectTrigger : public engine::Component, public IParticleTrigger {
  public:
    engine::Handle<engine::ParticleSystem> ps;

    void TriggerParticle() override {
        if (engine::ParticleSystem* system = ps.get()) system->play();
    }
};

}  // namespace Tamsel
