/*
 * Spins a wheel each frame in proportion to its agent's current speed; without an agent it stands
 * still.
 */
#include "toolkit/props/wheel_agent_rotate.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<WheelAgentRotate>("WheelAgentRotate")
                                      .field("speed", &WheelAgentRotate::speed)
                                      .field("agent", &WheelAgentRotate::agent);

void WheelAgentRotate::onUpdate() {
    engine::NavAgent* a = agent.get();
    if (!a) return;
    // Speed 360, a velocity of length 2 and a deltaTime of 0.01 give -7.2 degrees.
    transform().rotate({-speed * glm::length(a->velocity()) * time().deltaTime, 0, 0});
}

}  // namespace Tamsel
