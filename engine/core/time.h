#pragma once
#include <cstdint>

namespace engine {

// Clock values of the current frame. Inside a physics step deltaTime is the step time.
struct Time {
    float deltaTime = 0;  // scaled frame time (the step time inside a physics step)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // physics step
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the physics catches up with
    double time = 0;                       // scaled seconds since start
    double fixedTime = 0;
    double unscaledTime = 0;  // real seconds since start
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
