/*
 * Runs the state machine of one controller layer: play time, crossfades, choice of transitions,
 * and the events that tell what was entered or left. An update moves the time of the playing state
 * and of the one fading in, completes a crossfade whose time is up, then starts at most one
 * transition. A crossfade lasts while next_ holds a state, and finishing it moves next_ into
 * current_. Call reset first: the player keeps plain pointers into the controller, which must
 * outlive it. Normalized time is not wrapped, so 2.5 is halfway through the third play.
 */
#include "engine/anim/animator_layer_player.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/blend_1d.h"

namespace engine {

namespace {
// Slack for summed frame times, used both for the end of a crossfade and for exit times.
constexpr float kTimeTolerance = 1e-5f;
}

void AnimatorLayerPlayer::reset(const AnimatorController& controller, int layerIndex) {
    controller_ = &controller;
    layer_ = &controller.layers[layerIndex];
    layerIndex_ = layerIndex;
    current_ = {layer_->defaultState, 0};
    next_ = {};
    transitionElapsed_ = transitionDuration_ = 0;
    // The default state's entry cannot be reported here, as there is no event list; the first
    // update or play does it.
    pendingEnter_ = true;
    // Sized for the layer's largest blend, so blendWeights can write into the scratch without
    // allocating.
    size_t most = 0;
    for (const auto& s : layer_->states) most = std::max(most, s.blend.size());
    thresholds_.assign(most, 0);
    weights_.assign(most, 0);
}

// With 0.1 s elapsed of 0.25 s this gives 0.4. A duration of zero counts as complete, which also
// avoids the division.
float AnimatorLayerPlayer::transitionWeight() const {
    if (!inTransition()) return 0;
    return transitionDuration_ > 0
               ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f)
               : 1.0f;
}

// The result points into scratch shared by all states of this player: it holds until the next
// call, which stateLength and info may make too.
const float* AnimatorLayerPlayer::blendWeights(const AnimatorState& s,
                                               const AnimatorParameters& params) const {
    const size_t n = s.blend.size();
    for (size_t i = 0; i < n; ++i) thresholds_[i] = s.blend[i].threshold;
    blendWeights1D(std::span<const float>(thresholds_.data(), n), params.getFloat(s.blendParameter),
                   std::span<float>(weights_.data(), n));
    return weights_.data();
}

float AnimatorLayerPlayer::stateLength(int state, const AnimatorParameters& params) const {
    const AnimatorState& s = layer_->states[state];
    if (!s.blend.empty()) {
        // A blend lasts the weighted mean of its clips, each at its own speed.
        const float* w = blendWeights(s, params);
        float len = 0;
        // Clips of 1.2 s at speed 1 and 0.8 s at speed 2, weighted 0.5 each, give 0.6 + 0.2 = 0.8
        // s. The sign of the speed does not matter for the length, and a clip at speed 0 adds
        // nothing.
        for (size_t i = 0; i < s.blend.size(); ++i) {
            float speed = std::abs(s.blend[i].speed);
            if (speed > 0) len += w[i] * controller_->clips[s.blend[i].clip]->length / speed;
        }
        return len;
    }
    // A state without a clip still passes time, a second per play, so exit times work.
    return s.clip >= 0 ? controller_->clips[s.clip]->length : 1.0f;
}

// A negative loopOverride leaves the choice to the clip, 1 loops and other values do not. For a
// blend the first clip decides, whatever the weights; without a clip the state does not loop.
bool AnimatorLayerPlayer::stateLoops(int state) const {
    const AnimatorState& s = layer_->states[state];
    if (s.loopOverride >= 0) return s.loopOverride == 1;
    int clip = !s.blend.empty() ? s.blend.front().clip : s.clip;
    return clip >= 0 && controller_->clips[clip]->loop;
}

AnimatorStateInfo AnimatorLayerPlayer::info(const StatePlayback& p,
                                            const AnimatorParameters& params) const {
    AnimatorStateInfo i;
    if (p.state < 0) return i;
    const AnimatorState& s = layer_->states[p.state];
    i.shortNameHash = s.shortNameHash;
    i.fullPathHash = s.fullPathHash;
    i.normalizedTime = p.normalizedTime;
    i.length = stateLength(p.state, params);
    i.loop = stateLoops(p.state);
    i.speed = s.speed;
    i.speedMultiplier = s.speedParameter >= 0 ? params.getFloat(s.speedParameter) : 1.0f;
    return i;
}

// Turns seconds into plays: 0.5 s at speed 2 in a state 4 s long adds 0.25. A length of zero
// leaves the time as it is instead of dividing by it.
float AnimatorLayerPlayer::advance(const StatePlayback& p, float dt,
                                   const AnimatorParameters& params) const {
    const AnimatorState& s = layer_->states[p.state];
    float len = stateLength(p.state, params);
    if (len <= 0) return p.normalizedTime;
    float mult = s.speedParameter >= 0 ? params.getFloat(s.speedParameter) : 1.0f;
    return p.normalizedTime + dt * s.speed * mult / len;
}

void AnimatorLayerPlayer::enterDefaultIfPending(const AnimatorParameters& params,
                                                std::vector<LayerEvent>& events) {
    if (!pendingEnter_) return;
    pendingEnter_ = false;
    events.push_back(
        {LayerEvent::Kind::Enter, layerIndex_, current_.state, info(current_, params)});
}

void AnimatorLayerPlayer::update(float dt, AnimatorParameters& params,
                                 std::vector<LayerEvent>& events) {
    enterDefaultIfPending(params, events);

    // Time runs on in both states of a crossfade.
    float previous = current_.normalizedTime;
    current_.normalizedTime = advance(current_, dt, params);
    if (inTransition()) {
        float previousNext = next_.normalizedTime;
        next_.normalizedTime = advance(next_, dt, params);
        transitionElapsed_ += dt;
        if (transitionElapsed_ + kTimeTolerance >= transitionDuration_) {
            finishTransition(params, events);
            // The state that faded in is now current, so its own earlier time must open the
            // exit-time window, not that of the state just left.
            previous = previousNext;
        }
    }

    // Searched after the crossfade has been settled, so a state that became current in this update
    // can already be left.
    if (const StateTransition* t = findTransition(params, previous)) start(*t, params, events);
}

bool AnimatorLayerPlayer::exitTimeReached(const StateTransition& t, float previous,
                                          float now) const {
    if (!t.hasExitTime) return true;
    now += kTimeTolerance;  // summed frame times must not miss an exact end by rounding
    if (now < t.exitTime) return false;
    // A looping state offers an exit time below 1 once per loop, when it is passed.
    if (t.exitTime < 1.0f && stateLoops(current_.state)) {
        previous += kTimeTolerance;
        // Counts how often the exit point was passed before and after this update. With exitTime
        // 0.75, going from 1.70 to 1.80 raises the count from 0 to 1 and succeeds; from 1.80 to
        // 1.90 it stays 1 and fails. The -1 stands for not passed yet, so the first pass succeeds
        // too. Conditions that come true between passes wait for the next one.
        float before = previous < t.exitTime ? -1.0f : std::floor(previous - t.exitTime);
        return std::floor(now - t.exitTime) > before;
    }
    return true;
}

// The first match in list order wins, with any-state transitions ahead of the state's own.
const StateTransition* AnimatorLayerPlayer::findTransition(AnimatorParameters& params,
                                                           float previousTime) const {
    for (const StateTransition& t : layer_->anyState) {
        // During a crossfade the state fading in counts as the one being played, so an any-state
        // transition does not restart it unless it may go to itself.
        int busy = inTransition() ? next_.state : current_.state;
        if (t.target == busy && !t.canTransitionToSelf) continue;
        if (params.holdsAll(t.conditions)) return &t;
    }
    // A crossfade under way is only interrupted from any state.
    if (inTransition()) return nullptr;
    for (const StateTransition& t : layer_->states[current_.state].transitions) {
        if (params.holdsAll(t.conditions) &&
            exitTimeReached(t, previousTime, current_.normalizedTime))
            return &t;
    }
    return nullptr;
}

void AnimatorLayerPlayer::start(const StateTransition& t, AnimatorParameters& params,
                                std::vector<LayerEvent>& events) {
    params.consumeTriggers(t.conditions);
    // An interrupted crossfade is cut short: the state fading in becomes current at once, and the
    // new crossfade starts from it.
    if (inTransition()) finishTransition(params, events);
    next_ = {t.target, t.offset};
    transitionElapsed_ = 0;
    transitionDuration_ = t.duration;
    // The new state's entry comes before the old one's exit, even with a duration of zero, where
    // both land in the same update.
    events.push_back({LayerEvent::Kind::Enter, layerIndex_, next_.state, info(next_, params)});
    if (transitionDuration_ <= 0) finishTransition(params, events);
}

// Call only while next_ holds a state; otherwise current_ would be left without one. The exit is
// recorded first because it needs the old state's times.
void AnimatorLayerPlayer::finishTransition(const AnimatorParameters& params,
                                           std::vector<LayerEvent>& events) {
    events.push_back({LayerEvent::Kind::Exit, layerIndex_, current_.state, info(current_, params)});
    current_ = next_;
    next_ = {};
    transitionElapsed_ = transitionDuration_ = 0;
}

// Restarts the state even if it is already playing, with an exit and an entry. An index out of
// range is ignored.
void AnimatorLayerPlayer::play(int state, float normalizedTime, const AnimatorParameters& params,
                               std::vector<LayerEvent>& events) {
    if (state < 0 || state >= static_cast<int>(layer_->states.size())) return;
    if (pendingEnter_) {
        // Nothing was entered yet: the requested state simply becomes the first one.
        current_ = {state, normalizedTime};
        enterDefaultIfPending(params, events);
        return;
    }
    // The state fading in has been reported as entered, so it needs its exit as well: play(C)
    // during a crossfade from A to B reports exit A, exit B, enter C.
    if (inTransition()) finishTransition(params, events);
    events.push_back({LayerEvent::Kind::Exit, layerIndex_, current_.state, info(current_, params)});
    current_ = {state, normalizedTime};
    events.push_back(
        {LayerEvent::Kind::Enter, layerIndex_, current_.state, info(current_, params)});
}

}  // namespace engine
