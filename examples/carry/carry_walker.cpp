/*
 * Moves a carrier each frame, steered by the stick or walking from stop to stop, and pays out of
 * its bag for the area at the current stop. Both halves share next_, the index of the stop being
 * walked to or stood at: onUpdate advances it, and PayGold reads it to choose where the pieces
 * fly.
 */
#include "examples/carry/carry_walker.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Tamsel::showcase {

void CarryWalker::onUpdate() {
    speed_ = 0;
    engine::Transform& t = transform();
    if (const engine::OnScreenJoystick* stick = joystick.get();
        stick && glm::length(stick->Direction()) > 0) {
        const engine::Vec2 d = stick->Direction();
        t.setPosition(t.position() + engine::Vec3(d.x, 0, -d.y) * (walkSpeed * time().deltaTime));
        speed_ = walkSpeed * glm::length(d);
        return;
    }
    if (next_ >= route.size()) return;
    const Stop& stop = route[next_];
    const engine::Vec3 to{stop.position.x, t.position().y, stop.position.z};
    const engine::Vec3 gap = to - t.position();
    const float distance = glm::length(gap);
    const float step = walkSpeed * time().deltaTime;
    // The step is clamped to the gap so the carrier lands on the stop without overshooting. At
    // speed 3 with a 0.1 s frame the step is 0.3; a gap of 0.2 ends exactly on the stop and
    // reports a speed of 2.
    if (distance > 1e-4f) {
        t.setPosition(distance <= step ? to : t.position() + gap * (step / distance));
        if (time().deltaTime > 0) speed_ = std::min(step, distance) / time().deltaTime;
        return;
    }
    // Arrived: wait for the area to open before going on.
    UnlockArea* area = stop.area.get();
    if (area && !area->unlock) return;
    engine::Log::info("carry: reached stop " + std::to_string(next_ + 1));
    ++next_;
}

// All or nothing: the pieces are counted before the first is spent, so a short bag loses none.
// With no area at the current stop they fly to the carrier itself.
bool CarryWalker::PayGold(int needPay) {
    GoldBag* b = bag.get();
    if (!b || static_cast<int>(b->MyStuff().size()) < needPay) return false;
    UnlockArea* area = next_ < route.size() ? route[next_].area.get() : nullptr;
    engine::Transform* till = area ? &area->transform() : &transform();
    for (int i = 0; i < needPay; ++i) b->Spend(till);
    return true;
}

}  // namespace Tamsel::showcase
