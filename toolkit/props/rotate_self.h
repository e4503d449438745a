#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// Spins its object about an axis, speeding up to maxSpeed while running and slowing to a
// stop otherwise. A countdown drives it through TimeUpdate.
class RotateSelf : public engine::Component {
  public:
    float maxSpeed = 20;    // degrees per second
    float addSpeed = 0.1f;  // per frame
    engine::Vec3 direction = engine::kUp;
    int slowTime = 3;
    bool running = false;
    bool clockwise = true;
    // Pivot on the object itself; otherwise on the world origin.
    bool aroundSelf = false;
    float speed = 0;

    // Runs while more than slowTime seconds remain, so that the spin winds down over about
    // slowTime + 1 seconds at 60 frames per second.
    void TimeUpdate(int time);

    void onUpdate() override;

  private:
    void Spin();
};

}  // namespace Tamsel
