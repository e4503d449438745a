#pragma once
#include "engine/particles/particle_system.h"

namespace Tamsel {

// On an effect template: hands its object back to the keyed pool when its particle system
// (on the same object) has stopped.
class ParticleSystemDestroyListener : public engine::Component,
                                      public engine::ParticleStopListener {
  public:
    engine::Handle<engine::ParticleSystem> ps;

    void onStart() override;
    void onParticleSystemStopped(engine::ParticleSystem& system) override;

  private:
    engine::ParticleMainModule* _main = nullptr;
};

}  // namespace Tamsel
