#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_joystick.h"

using namespace engine;

namespace {
struct StepProbe : Component {
    void onPhysicsStep() override {
        auto& in = runtime().system<InputSystem>();
        pressed += in.pressedThisStep(Key::Space);
        released += in.releasedThisStep(Key::C);
    }
    int pressed = 0, released = 0;
};
}  // namespace

TEST(Input, KeysPressedBetweenStepsAreSeenByExactlyOneStep) {
    Runtime rt;
    auto& input = rt.system<InputSystem>();
    auto* probe = rt.createObject("p")->addComponent<StepProbe>();
    // Frames shorter than a step: the press made before a step-less frame waits for the step.
    input.keyDown(Key::Space);
    rt.frame(0.01f);
    rt.frame(0.01f);
    rt.frame(0.02f);
    EXPECT_EQ(probe->pressed, 1);
    input.keyDown(Key::Space);  // held: no second press
    input.keyDown(Key::C);
    input.keyUp(Key::C);
    rt.frame(0.02f);
    EXPECT_EQ(probe->pressed, 1);
    EXPECT_EQ(probe->released, 1);
    EXPECT_TRUE(input.isHeld(Key::Space));
}

TEST(Input, JoystickDragDeadZoneAndRelease) {
    Runtime rt;
    auto* stick = rt.createObject("stick")->addComponent<OnScreenJoystick>();
    stick->handleRange = 100;
    stick->pointerDown({500, 600});
    stick->pointerDrag({505, 600});  // inside the dead zone
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    stick->pointerDrag({530, 560});  // right and up, within range
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.4f, 1e-5f);
    stick->pointerDrag({550, 500});  // past the rim: the direction is kept at full length
    EXPECT_NEAR(stick->Horizontal(), 0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 1.0f / std::sqrt(1.25f), 1e-4f);
    stick->pointerDrag({900, 600});  // beyond the range: full deflection
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-5f);
    stick->pointerUp();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    stick->setRawInput({3, 4});
    EXPECT_NEAR(glm::length(stick->Direction()), 1.0f, 1e-5f);
}
