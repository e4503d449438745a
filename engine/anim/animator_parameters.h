#pragma once
#include <vector>

#include "engine/anim/controller.h"

namespace engine {

// The live values of a controller's parameters for one animator.
class AnimatorParameters {
  public:
    void reset(const AnimatorController* controller);

    const AnimatorController* controller() const { return controller_; }
    int size() const { return static_cast<int>(values_.size()); }
    ParameterType type(int index) const { return controller_->parameters[index].type; }

    float getFloat(int index) const { return values_[index].f; }
    int getInt(int index) const { return values_[index].i; }
    bool getBool(int index) const { return values_[index].b; }
    void setFloat(int index, float v) { values_[index].f = v; }
    void setInt(int index, int v) { values_[index].i = v; }
    void setBool(int index, bool v) { values_[index].b = v; }

    bool holds(const TransitionCondition& c) const;
    bool holdsAll(const std::vector<TransitionCondition>& conditions) const;
    // A firing transition uses up the triggers it tested.
    void consumeTriggers(const std::vector<TransitionCondition>& conditions);

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    const AnimatorController* controller_ = nullptr;
    std::vector<Value> values_;
};

}  // namespace engine
