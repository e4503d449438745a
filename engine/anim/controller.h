#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// True, False: a bool (or, for True, a trigger) parameter. Greater, Less, Equals, NotEqual:
// an int or float parameter against the threshold.
enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct StateTransition {
    int target = -1;  // state index within the layer
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state
    float duration = 0.0f;             // crossfade, seconds
    float offset = 0.0f;               // normalized start time of the target
    bool canTransitionToSelf = false;  // any-state transitions only
};

// One clip of a 1D blend; speed -1 plays it backwards.
struct BlendChild {
    int clip = -1;  // index into the controller's clips
    float threshold = 0;
    float speed = 1;
};

// A state machine behaviour as written in the file; instances are made per animator.
struct BehaviourEntry {
    std::string type;
    nlohmann::json fields;
    std::string where;  // file and JSON path, for messages at instantiation
};

struct AnimatorState {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
    int clip = -1;         // a single clip, or a blend (blendParameter >= 0)
    int blendParameter = -1;
    std::vector<BlendChild> blend;  // sorted by threshold
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    int loopOverride = -1;    // -1: the clip's own flag; 0 or 1: forced
    std::vector<StateTransition> transitions;
    std::vector<BehaviourEntry> behaviours;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<StateTransition> anyState;
};

// An animator controller as data: parameters, clips and layers of states. Shared, read-only,
// between every animator that plays it.
struct AnimatorController {
    std::string path;
    std::vector<AnimatorParameter> parameters;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorLayer> layers;

    int findParameter(int hash) const;
    int findClip(std::string_view name) const;
    // Seconds of the first clip with exactly this name, 0 when there is none.
    float clipLength(std::string_view name) const;
};

}  // namespace engine
