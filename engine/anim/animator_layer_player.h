#pragma once
#include <vector>

#include "engine/anim/animator_parameters.h"
#include "engine/anim/animator_state_info.h"
#include "engine/anim/controller.h"

namespace engine {

// A state entered or left, reported to the state's behaviours after the layer's update.
struct LayerEvent {
    enum class Kind { Enter, Exit };
    Kind kind;
    int layer;
    int state;
    AnimatorStateInfo info;
};

struct StatePlayback {
    int state = -1;
    float normalizedTime = 0;
};

// The state machine of one layer: the playing state, the crossfade to the next one, and
// the transitions that start it. Entering a state is reported when its transition starts,
// leaving one when the transition ends, so every entry is followed by exactly one exit.
class AnimatorLayerPlayer {
  public:
    void reset(const AnimatorController& controller, int layerIndex);

    void update(float dt, AnimatorParameters& params, std::vector<LayerEvent>& events);
    // Jumps to a state at once, ending any crossfade.
    void play(int state, float normalizedTime, const AnimatorParameters& params,
              std::vector<LayerEvent>& events);

    const AnimatorLayer& layer() const { return *layer_; }
    int layerIndex() const { return layerIndex_; }
    bool inTransition() const { return next_.state >= 0; }
    // Weight of the next state in the crossfade, 0..1.
    float transitionWeight() const;
    const StatePlayback& current() const { return current_; }
    const StatePlayback& next() const { return next_; }

    AnimatorStateInfo info(const StatePlayback& p, const AnimatorParameters& params) const;
    float stateLength(int state, const AnimatorParameters& params) const;
    bool stateLoops(int state) const;

    // Calls fn(clipIndex, clipTimeSeconds, weight) for every clip the playback samples.
    template <class Fn>
    void forEachClip(const StatePlayback& p, const AnimatorParameters& params, float weight,
                     Fn fn) const;

  private:
    void enterDefaultIfPending(const AnimatorParameters& params, std::vector<LayerEvent>& events);
    const StateTransition* findTransition(AnimatorParameters& params, float previousTime) const;
    bool exitTimeReached(const StateTransition& t, float previous, float now) const;
    void start(const StateTransition& t, AnimatorParameters& params,
               std::vector<LayerEvent>& events);
    void finishTransition(const AnimatorParameters& params, std::vector<LayerEvent>& events);
    float advance(const StatePlayback& p, float dt, const AnimatorParameters& params) const;
    const float* blendWeights(const AnimatorState& s, const AnimatorParameters& params) const;

    const AnimatorController* controller_ = nullptr;
    const AnimatorLayer* layer_ = nullptr;
    int layerIndex_ = 0;
    StatePlayback current_;
    StatePlayback next_;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    bool pendingEnter_ = true;
    mutable std::vector<float> thresholds_;  // scratch for blends, sized once
    mutable std::vector<float> weights_;
};

template <class Fn>
void AnimatorLayerPlayer::forEachClip(const StatePlayback& p, const AnimatorParameters& params,
                                      float weight, Fn fn) const {
    if (p.state < 0 || weight <= 0) return;
    const AnimatorState& s = layer_->states[p.state];
    auto clipTime = [&](int clip, float speed) {
        float len = controller_->clips[clip]->length;
        return speed >= 0 ? p.normalizedTime * len : len - p.normalizedTime * len;
    };
    if (!s.blend.empty()) {
        const float* w = blendWeights(s, params);
        for (size_t i = 0; i < s.blend.size(); ++i) {
            if (w[i] > 0)
                fn(s.blend[i].clip, clipTime(s.blend[i].clip, s.blend[i].speed), weight * w[i]);
        }
    } else if (s.clip >= 0) {
        fn(s.clip, clipTime(s.clip, 1), weight);
    }
}

}  // namespace engine
