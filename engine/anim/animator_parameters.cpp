/*
 * Keeps one animator's live parameter values and tests transition conditions against them. reset()
 * makes one value per controller parameter, in the same order, so a condition's parameter index
 * fits both lists. The other methods here use that index unchecked and need a non-null controller.
 */
#include "engine/anim/animator_parameters.h"

namespace engine {

void AnimatorParameters::reset(const AnimatorController* controller) {
    controller_ = controller;
    values_.clear();
    if (!controller) return;
    values_.resize(controller->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        values_[i].f = p.defaultFloat;
        values_[i].i = p.defaultInt;
        // A trigger starts unset, whatever its defaultBool says.
        values_[i].b = p.type == ParameterType::Bool && p.defaultBool;
    }
}

bool AnimatorParameters::holds(const TransitionCondition& c) const {
    const Value& v = values_[c.parameter];
    ParameterType t = type(c.parameter);
    // Ints are compared as floats because the threshold is a float.
    float x = t == ParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case ConditionMode::True:
            return v.b;
        case ConditionMode::False:
            return !v.b;
        case ConditionMode::Greater:
            return x > c.threshold;
        case ConditionMode::Less:
            return x < c.threshold;
        case ConditionMode::Equals:
            return x == c.threshold;
        case ConditionMode::NotEqual:
            return x != c.threshold;
    }
    return false;
}

bool AnimatorParameters::holdsAll(const std::vector<TransitionCondition>& conditions) const {
    for (const auto& c : conditions) {
        if (!holds(c)) return false;
    }
    // An empty list holds, so a transition without conditions passes here.
    return true;
}

void AnimatorParameters::consumeTriggers(const std::vector<TransitionCondition>& conditions) {
    for (const auto& c : conditions) {
        if (type(c.parameter) == ParameterType::Trigger) values_[c.parameter].b = false;
    }
}

}  // namespace engine
