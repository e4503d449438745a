/*
 * Moves and turns an object a little each frame. onStart records the height that onUpdate measures
 * both turning points from, and upDown carries the direction from one frame to the next.
 */
#include "toolkit/props/floating_stuff.h"

#include <algorithm>

#include "engine/assets/registrar.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<FloatingStuff>("FloatingStuff")
                                      .field("upDownDistance", &FloatingStuff::upDownDistance)
                                      .field("upDownSpeed", &FloatingStuff::upDownSpeed)
                                      .field("rotationSpeed", &FloatingStuff::rotationSpeed)
                                      .field("upDown", &FloatingStuff::upDown)
                                      .field("oldY", &FloatingStuff::oldY);

namespace {
// The easing aims a little past each turning height so that it gets there in finite time.
constexpr float kOvershoot = 0.1f;
}  // namespace

void FloatingStuff::Set(float distance, float speed, float rSpeed) {
    upDownDistance = distance;
    upDownSpeed = speed;
    rotationSpeed = rSpeed;
}

void FloatingStuff::onStart() {
    oldY = transform().localPosition().y;
}

void FloatingStuff::onUpdate() {
    engine::Transform& t = transform();
    engine::Vec3 p = t.localPosition();
    const float dt = time().deltaTime;
    // Capped at 1 so that a long frame lands on the aimed height at most and cannot shoot past it.
    const float k = std::clamp(upDownSpeed * dt, 0.0f, 1.0f);
    const float top = oldY + upDownDistance;

    if (upDown && p.y < top) {
        // With oldY 1, upDownDistance 0.5 and k 0.5 the aim is 1.6, so the height goes 1, 1.3,
        // 1.45, 1.525; the last passes 1.5 and flips the direction.
        p.y += (top + kOvershoot - p.y) * k;
        if (p.y >= top) upDown = false;
    }
    // Not an else: the frame that reaches the top also takes the first step down.
    if (!upDown) {
        p.y += (oldY - kOvershoot - p.y) * k;
        if (p.y <= oldY) upDown = true;
    }
    t.setLocalPosition(p);
    t.rotate({0, rotationSpeed * dt, 0});
}

}  // namespace Tamsel
