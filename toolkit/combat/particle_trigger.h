#pragma once

namespace Tamsel {

// Implemented by a component of an effect template: starts the effect.
class IParticleTrigger {
  public:
    virtual ~IParticleTrigger() = default;
    virtual void TriggerParticle() = 0;
};

}  // namespace Tamsel
