#pragma once
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Puppet;

// Runs the puppets around each physics step: before it, kinematic bodies are moved and
// active ones pinned; right after the world's step, stretched joints are pulled together.
class PuppetSystem : public System {
  public:
    explicit PuppetSystem(Runtime& rt);
    void add(Puppet& puppet);

  private:
    void beforeStep();
    void afterStep();

    Runtime& rt_;
    std::vector<Handle<Component>> puppets_;
};

}  // namespace engine
