/*
 * Turns key events into edge flags and publishes presses to physics steps and frames from separate
 * pending sets, so neither uses up a press the other has yet to see.
 */
#include "engine/input/input_system.h"

namespace engine {

InputSystem::InputSystem(Runtime& rt) {
    rt.addSlotHandler(Slot::StepInput, "InputSystem", [this] { beginStep(); });
    rt.addSlotHandler(Slot::InputFrame, "InputSystem", [this] { beginFrame(); });
}

void InputSystem::keyDown(Key k) {
    if (held_[index(k)]) return;  // key repeat
    held_[index(k)] = true;
    pendingPressed_[index(k)] = true;
    framePending_[index(k)] = true;
}

void InputSystem::keyUp(Key k) {
    if (!held_[index(k)]) return;
    held_[index(k)] = false;
    // A tap between two steps leaves both pending flags set, so the step sees it though the key is
    // up again.
    pendingReleased_[index(k)] = true;
}

void InputSystem::beginStep() {
    stepPressed_ = pendingPressed_;
    stepReleased_ = pendingReleased_;
    pendingPressed_ = {};
    pendingReleased_ = {};
}

void InputSystem::beginFrame() {
    framePressed_ = framePending_;
    framePending_ = {};
}

}  // namespace engine
