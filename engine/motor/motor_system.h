#pragma once
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class CharacterMotor;

// Steps every enabled character motor once per physics step, in the motor phase (after the
// components' physics-step hooks, before the physics world steps), in the order the motors
// were enabled.
class MotorSystem : public System {
  public:
    explicit MotorSystem(Runtime& runtime);

    void add(CharacterMotor& motor);
    void remove(CharacterMotor& motor);
    int motorCount() const;

    void step(float deltaTime);

  private:
    Runtime* runtime_;
    std::vector<CharacterMotor*> motors_;
    bool stepping_ = false;
    bool holes_ = false;  // entries removed while stepping, compacted afterwards
};

}  // namespace engine
