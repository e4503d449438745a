/*
 * Runs a controller's state machines for one object and turns the result into bone poses. A frame
 * has two parts: advance moves the layers on, hands their events to the state behaviours and notes
 * the clips to sample, and writePose later blends those clips onto the bones. The two meet in the
 * planned clip list, held as plain values, so writing does not consult parameters or playing
 * states again. Setting a controller rebuilds layers, behaviours and binding together, since
 * layers point into it and the plan indexes its clips; during a dispatch to behaviours the swap
 * waits until they are done.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_assets.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
// clips() returns a reference, so without a controller it needs an empty list that outlives the
// call.
const std::vector<std::shared_ptr<const AnimationClip>> kNoClips;

const char* typeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// A controller set before creation wins: controllerPath is loaded only when there is none yet.
void Animator::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
    if (!controller_ && !controllerPath.empty()) loadController(controllerPath);
}

// The path is stored only once the load has succeeded, so controllerPath keeps its old value on
// failure. When a behaviour calls this, true means loaded, not yet in use: setController holds the
// swap back until the dispatch ends.
bool Animator::loadController(const std::string& path) {
    auto c = runtime().system<AnimationAssets>().controller(path);
    if (!c) {
        Log::error("Animator on \"" + object().name() + "\": cannot load controller \"" + path +
                   "\"");
        return false;
    }
    controllerPath = path;
    setController(std::move(c));
    return true;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    if (inDispatch_) {
        // A behaviour swapping the controller must not destroy itself while it runs.
        pendingController_ = std::move(controller);
        // A separate flag is needed because null is a valid pending controller: it takes the
        // current one away. A second call in the same dispatch replaces the first.
        hasPendingController_ = true;
        return;
    }
    controller_ = std::move(controller);
    applyController();
}

// Drops what belongs to the previous controller before building anew: layers point into it,
// behaviours and events carry its layer and state numbers, and warnings its parameter hashes. This
// runs for a null controller too, which leaves the animator with no layers and nothing to pose.
void Animator::applyController() {
    params_.reset(controller_.get());
    layers_.clear();
    behaviours_.clear();
    events_.clear();
    warned_.clear();
    pose_.unbind();
    posePlanned_ = false;
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].reset(*controller_, static_cast<int>(i));
    instantiateBehaviours();
}

// Walks layers, states and entries in order, which fixes the order in which behaviours are later
// called. An entry that fails is logged and left out; the others still work.
void Animator::instantiateBehaviours() {
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const auto& states = controller_->layers[l].states;
        for (size_t s = 0; s < states.size(); ++s) {
            for (const BehaviourEntry& entry : states[s].behaviours) {
                auto b = StateBehaviourRegistry::create(entry.type);
                if (!b) {
                    Log::error(entry.where + ": unknown state behaviour \"" + entry.type + "\"");
                    continue;
                }
                // Only JSON errors are caught here, so bad fields cost one behaviour; any other
                // exception from configure goes on to the caller.
                try {
                    b->configure(entry.fields);
                } catch (const nlohmann::json::exception& e) {
                    Log::error(entry.where + "/fields: " + entry.type + ": " + e.what());
                    continue;
                }
                behaviours_.push_back({static_cast<int>(l), static_cast<int>(s), std::move(b)});
            }
        }
    }
}

// ---------------------------------------------------------------- parameters

void Animator::warnOnce(int hash, const std::string& message) const {
    // Keyed by hash alone: once a parameter has been reported missing, or used with the wrong
    // type, later misuse of it stays silent until a controller is applied again.
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    Log::warning("Animator on \"" + object().name() + "\": " + message);
}

// The gate for the typed getters and setters: gives the parameter's index, or -1 when the caller
// must do nothing or return its default. Having no controller is not logged, unlike an unknown
// hash or a wrong type. Numbers are not converted, so setFloat on an int parameter is refused.
int Animator::parameterIndex(int hash, ParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->findParameter(hash);
    if (i < 0) {
        warnOnce(hash, "parameter " + std::to_string(hash) + " does not exist");
        return -1;
    }
    // A trigger is also read and written as a bool.
    ParameterType actual = params_.type(i);
    bool fits = actual == type || (type == ParameterType::Bool && actual == ParameterType::Trigger);
    if (!fits) {
        warnOnce(hash, "parameter \"" + controller_->parameters[i].name + "\" is a " +
                           typeName(actual) + ", not a " + typeName(type));
        return -1;
    }
    return i;
}

void Animator::setFloat(int hash, float value) {
    if (int i = parameterIndex(hash, ParameterType::Float); i >= 0) params_.setFloat(i, value);
}
float Animator::getFloat(int hash) const {
    int i = parameterIndex(hash, ParameterType::Float);
    return i >= 0 ? params_.getFloat(i) : 0.0f;
}
void Animator::setInteger(int hash, int value) {
    if (int i = parameterIndex(hash, ParameterType::Int); i >= 0) params_.setInt(i, value);
}
int Animator::getInteger(int hash) const {
    int i = parameterIndex(hash, ParameterType::Int);
    return i >= 0 ? params_.getInt(i) : 0;
}
void Animator::setBool(int hash, bool value) {
    if (int i = parameterIndex(hash, ParameterType::Bool); i >= 0) params_.setBool(i, value);
}
bool Animator::getBool(int hash) const {
    int i = parameterIndex(hash, ParameterType::Bool);
    return i >= 0 && params_.getBool(i);
}
// Asks for a trigger exactly, so on a plain bool parameter this is logged and ignored, while
// setBool on a trigger goes through.
void Animator::setTrigger(int hash) {
    if (int i = parameterIndex(hash, ParameterType::Trigger); i >= 0) params_.setBool(i, true);
}
void Animator::resetTrigger(int hash) {
    if (int i = parameterIndex(hash, ParameterType::Trigger); i >= 0) params_.setBool(i, false);
}
bool Animator::hasParameter(int hash) const {
    return controller_ && controller_->findParameter(hash) >= 0;
}

// ---------------------------------------------------------------- states

const AnimatorLayerPlayer* Animator::layerAt(int layer) const {
    // Without a controller layers_ is empty, so every index gives null and the getters built on
    // this need no controller check of their own.
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &layers_[layer];
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    const AnimatorLayerPlayer* l = layerAt(layer);
    return l ? l->info(l->current(), params_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::getNextStateInfo(int layer) const {
    const AnimatorLayerPlayer* l = layerAt(layer);
    return l ? l->info(l->next(), params_) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    const AnimatorLayerPlayer* l = layerAt(layer);
    return l && l->inTransition();
}

std::string Animator::getCurrentStateName(int layer) const {
    const AnimatorLayerPlayer* l = layerAt(layer);
    // A playback without a state has index -1, which must not reach the states array.
    return l && l->current().state >= 0 ? l->layer().states[l->current().state].name
                                        : std::string();
}

std::string Animator::getNextStateName(int layer) const {
    const AnimatorLayerPlayer* l = layerAt(layer);
    return l && l->next().state >= 0 ? l->layer().states[l->next().state].name : std::string();
}

// The first match wins, states before parameters. For a state "Run" in layer "Base", its short
// hash gives "Run" and its full-path hash "Base.Run".
std::string Animator::resolveHash(int hash) const {
    if (!controller_) return {};
    for (const auto& layer : controller_->layers) {
        for (const auto& s : layer.states) {
            if (s.shortNameHash == hash) return s.name;
            if (s.fullPathHash == hash) return layer.name + "." + s.name;
        }
    }
    for (const auto& p : controller_->parameters) {
        if (p.hash == hash) return p.name;
    }
    return {};
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::clips() const {
    return controller_ ? controller_->clips : kNoClips;
}

// Matches the plain state name within the given layer, without a layer prefix. The layer jumps at
// once, but its events wait in events_ for the next dispatch. A bad layer or name is logged on
// each call and changes nothing.
void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        Log::warning("Animator on \"" + object().name() + "\": no layer " + std::to_string(layer));
        return;
    }
    const auto& states = layers_[layer].layer().states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) {
            layers_[layer].play(static_cast<int>(i), normalizedTime, params_, events_);
            return;
        }
    }
    Log::warning("Animator on \"" + object().name() + "\": no state \"" + std::string(state) +
                 "\"");
}

// ---------------------------------------------------------------- update

void Animator::update(float dt) {
    // Does both halves back to back for a direct caller; the animation system calls drivePose and
    // writePose apart.
    advance(dt);
    writePose();
}

// Clears the old plan before the controller check, so a pose planned earlier cannot be written
// once the controller is gone.
void Animator::advance(float dt) {
    posePlanned_ = false;
    if (!controller_) return;
    dt *= speed;
    // All layers move before any behaviour is called, so a parameter set by a behaviour affects
    // transitions from the next update on.
    for (auto& l : layers_) l.update(dt, params_, events_);
    dispatchEvents();
    planPose();
}

void Animator::dispatchEvents() {
    // Events without behaviours still go through, so that events_ is emptied and does not grow. If
    // a behaviour calls update(), the nested call stops here and its events stay queued.
    if (inDispatch_ || (events_.empty() && behaviours_.empty())) return;
    // What hears of a state entered or left may look at other characters' bones: those
    // waiting to be written are written first, as if every animator had run on its own.
    if (!events_.empty()) runtime().system<AnimationSystem>().finishWrites();
    // Behaviours may set parameters or call play(), which queues further events: those go
    // out with the next update, never recursively.
    dispatching_.swap(events_);
    events_.clear();
    inDispatch_ = true;
    for (const LayerEvent& e : dispatching_) {
        for (auto& slot : behaviours_) {
            if (slot.layer != e.layer || slot.state != e.state) continue;
            if (e.kind == LayerEvent::Kind::Enter)
                slot.instance->onStateEnter(*this, e.info, e.layer);
            else
                slot.instance->onStateExit(*this, e.info, e.layer);
        }
    }
    // During a crossfade the state being left gets onStateUpdate; the one fading in gets its first
    // when the crossfade has finished.
    for (auto& l : layers_) {
        for (auto& slot : behaviours_) {
            // Read again for each slot, because a behaviour called just before may have changed
            // the state with play().
            const StatePlayback& p = l.current();
            if (slot.layer == l.layerIndex() && slot.state == p.state) {
                slot.instance->onStateUpdate(*this, l.info(p, params_), slot.layer);
            }
        }
    }
    inDispatch_ = false;
    dispatching_.clear();
    // Applied only after both loops, since it destroys the behaviours and layers they walk. The
    // new layers are posed by the planPose that follows in advance, and report their first entry
    // in the next update.
    if (hasPendingController_) {
        hasPendingController_ = false;
        controller_ = std::move(pendingController_);
        applyController();
    }
}

// Flattens the layers' clips into one list. plannedLayerEnds_ marks where each layer stops: two
// clips in the first layer and three in the second give ends 2 and 5.
void Animator::planPose() {
    if (!controller_ || layers_.empty()) return;
    if (!pose_.bound()) {
        // The rest pose is read from the bones as the frame has them so far.
        runtime().system<AnimationSystem>().finishWrites();
        pose_.bind(transform(), *controller_, rootBone);
    }
    plannedClips_.clear();
    plannedLayerEnds_.clear();
    for (const AnimatorLayerPlayer& l : layers_) {
        // The two sides of a crossfade share a weight of 1: at 0.25 the state being left samples
        // at 0.75 and the next one at 0.25.
        const float w = l.transitionWeight();
        auto add = [this](int clip, float seconds, float weight) {
            plannedClips_.push_back({clip, seconds, weight});
        };
        l.forEachClip(l.current(), params_, 1.0f - w, add);
        if (l.inTransition()) l.forEachClip(l.next(), params_, w, add);
        plannedLayerEnds_.push_back(plannedClips_.size());
    }
    posePlanned_ = true;
}

// May run on a worker, after advance has returned. It takes the clips from the plan, and from the
// controller only the clip data and layer weights.
void Animator::writePose() {
    // Nothing planned, or a controller set since (its clips are others).
    if (!posePlanned_ || !pose_.bound()) return;
    // A plan is written once; another call before the next advance does nothing.
    posePlanned_ = false;
    size_t begin = 0;
    // Cuts the list back into layers: with ends 2 and 5, the first takes clips 0 and 1, the second
    // clips 2 to 4. A layer without clips has an end equal to its begin, and is still begun and
    // ended.
    for (size_t li = 0; li < plannedLayerEnds_.size(); ++li) {
        pose_.beginLayer();
        for (size_t k = begin; k < plannedLayerEnds_[li]; ++k) {
            const ClipSample& c = plannedClips_[k];
            pose_.addClip(*controller_->clips[c.clip], c.clip, c.seconds, c.weight);
        }
        begin = plannedLayerEnds_[li];
        pose_.endLayer(li == 0, controller_->layers[li].weight);
    }
    pose_.apply(runtime().structureVersion());
}

}  // namespace engine
