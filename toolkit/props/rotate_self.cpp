/*
 * Spins an object with a speed that ramps up and down. TimeUpdate turns a countdown value into the
 * running flag and the speed step, onUpdate applies the step, and Spin turns the object. The step
 * is added per frame, while the turning itself is scaled by frame time.
 */
#include "toolkit/props/rotate_self.h"

#include <algorithm>

#include "engine/assets/registrar.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<RotateSelf>("RotateSelf")
                                      .field("maxSpeed", &RotateSelf::maxSpeed)
                                      .field("addSpeed", &RotateSelf::addSpeed)
                                      .field("direction", &RotateSelf::direction)
                                      .field("slowTime", &RotateSelf::slowTime)
                                      .field("running", &RotateSelf::running)
                                      .field("clockwise", &RotateSelf::clockwise)
                                      .field("aroundSelf", &RotateSelf::aroundSelf)
                                      .field("speed", &RotateSelf::speed);

void RotateSelf::TimeUpdate(int time) {
    running = slowTime < time;
    // With maxSpeed 20 and slowTime 3 this is 20 / 240, about 0.083 per frame. The + 1 also keeps
    // the divisor above zero when slowTime is 0.
    addSpeed = maxSpeed / static_cast<float>((slowTime + 1) * 60);
}

void RotateSelf::onUpdate() {
    if (running) {
        Spin();
        if (speed < maxSpeed) {
            speed += addSpeed;
        } else {
            // A step can carry speed just past maxSpeed, 19.95 to 20.05 for instance; the next
            // frame brings it back here.
            speed = maxSpeed;
        }
        return;
    }
    if (speed > 0) {
        // Never below zero: the last slow-down step must not turn the spin backwards.
        speed = std::max(speed - addSpeed, 0.0f);
        Spin();
    } else {
        speed = 0;
    }
}

void RotateSelf::Spin() {
    engine::Transform& t = transform();
    const engine::Vec3 pivot = aroundSelf ? t.position() : engine::Vec3(0);
    const float degrees = time().deltaTime * speed;
    t.rotateAround(pivot, direction, clockwise ? degrees : -degrees);
}

}  // namespace Tamsel
