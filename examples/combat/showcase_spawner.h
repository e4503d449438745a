#pragma once
#include <vector>

#include "engine/core/component.h"

namespace Tamsel {

class ShowcaseTarget;

// Keeps a few showcase targets walking in from a ring around the holder.
class ShowcaseSpawner : public engine::Component {
  public:
    int count = 3;
    float radius = 15;
    float delay = 1.5f;  // seconds between arrivals
    int layer = 8;

    int spawned() const { return spawned_; }

    void onUpdate() override;

  private:
    std::vector<engine::Handle<engine::Component>> alive_;
    float wait_ = 0;
    int spawned_ = 0;
};

}  // namespace Tamsel
