#pragma once
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class ParticleSystem;

// Steps every live particle system once a frame in the animation phase, in the order the
// systems were enabled, with the scaled frame time.
class ParticleWorld : public System {
  public:
    explicit ParticleWorld(Runtime& runtime);

    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    // Live systems, in stepping order.
    std::vector<ParticleSystem*> systems() const;

    void update(float deltaTime);

  private:
    Runtime* runtime_;
    std::vector<ParticleSystem*> systems_;
    bool updating_ = false;
    bool holes_ = false;  // entries removed while updating, compacted afterwards
};

}  // namespace engine
