#include "engine/motor/motor_system.h"

#include <algorithm>

#include "engine/motor/character_motor.h"
#include "engine/physics/physics_world.h"

namespace engine {

MotorSystem::MotorSystem(Runtime& runtime) : runtime_(&runtime) {
    runtime.addSlotHandler(Slot::Motors, "MotorSystem",
                           [this] { step(runtime_->time().deltaTime); });
}

void MotorSystem::add(CharacterMotor& motor) {
    if (std::find(motors_.begin(), motors_.end(), &motor) == motors_.end()) {
        motors_.push_back(&motor);
    }
}

void MotorSystem::remove(CharacterMotor& motor) {
    auto it = std::find(motors_.begin(), motors_.end(), &motor);
    if (it == motors_.end()) return;
    if (stepping_) {
        *it = nullptr;
        holes_ = true;
    } else {
        motors_.erase(it);
    }
}

int MotorSystem::motorCount() const {
    return static_cast<int>(std::count_if(motors_.begin(), motors_.end(),
                                          [](CharacterMotor* m) { return m != nullptr; }));
}

void MotorSystem::step(float deltaTime) {
    if (motors_.empty()) return;
    // Motors sweep against the scene as it stands now: platforms moved by this step's hooks
    // and colliders enabled since the last step. Kinematic bodies still get their velocity
    // from where they were at the last world step.
    runtime_->system<PhysicsWorld>().syncTransforms();
    stepping_ = true;
    // Motors enabled by a callback during this loop start with the next step.
    size_t count = motors_.size();
    for (size_t i = 0; i < count; ++i) {
        if (CharacterMotor* m = motors_[i]) m->simulate(deltaTime);
    }
    stepping_ = false;
    if (holes_) {
        motors_.erase(std::remove(motors_.begin(), motors_.end(), nullptr), motors_.end());
        holes_ = false;
    }
}

}  // namespace engine
