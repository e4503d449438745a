/*
 * Keeps a group of targets topped up: each frame it drops dead or destroyed ones from its list,
 * then, if there is room and the delay has run out, builds one on the ring and sends it toward the
 * centre.
 */
#include "examples/combat/showcase_spawner.h"

#include <cmath>

#include "engine/core/random.h"
#include "examples/combat/showcase_target.h"

namespace Tamsel {

void ShowcaseSpawner::onUpdate() {
    std::erase_if(alive_, [](const engine::Handle<engine::Component>& h) {
        auto* t = dynamic_cast<ShowcaseTarget*>(h.get());
        return !t || !t->Alive();
    });
    // The wait runs down even while the group is full, so a place freed after a long fight is
    // refilled in that same frame.
    wait_ -= time().deltaTime;
    if (static_cast<int>(alive_.size()) >= count || wait_ > 0) return;
    wait_ = delay;
    float angle = engine::Random::range(0.0f, 6.2831853f);
    engine::Vec3 at =
        transform().position() + engine::Vec3(std::sin(angle), 0, std::cos(angle)) * radius;
    ShowcaseTarget* target = buildShowcaseTarget(runtime(), at, layer);
    target->goal = transform().position();
    alive_.emplace_back(target);
    ++spawned_;
}

}  // namespace Tamsel
