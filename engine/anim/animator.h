#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_layer_player.h"
#include "engine/anim/animator_parameters.h"
#include "engine/anim/animator_state_info.h"
#include "engine/anim/controller.h"
#include "engine/anim/pose_binding.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"

namespace engine {

// Plays an animator controller on the skeleton below its object: parameters, a state
// machine per layer, crossfades, state behaviours, and the blended pose written to the
// bones' local rotations each frame in the animation phase. While disabled it neither runs
// nor poses, and it keeps its states for when it is enabled again.
class Animator : public Component, public PoseDriver {
  public:
    // Loaded through the animation asset cache when the component is created without a
    // controller (how templates will refer to it).
    std::string controllerPath;
    float speed = 1;
    // The bone whose height the clips' root height moves.
    std::string rootBone = "mixamorig:Hips";

    void setController(std::shared_ptr<const AnimatorController> controller);
    // Loads through the asset cache; logs and keeps the current controller on failure.
    bool loadController(const std::string& path);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // --- Parameters, by name or by animHash of the name. Unknown names and wrong types are
    // logged once per animator and ignored; getters then return 0 / false.
    void setFloat(std::string_view name, float value) { setFloat(animHash(name), value); }
    void setFloat(int hash, float value);
    float getFloat(std::string_view name) const { return getFloat(animHash(name)); }
    float getFloat(int hash) const;
    void setInteger(std::string_view name, int value) { setInteger(animHash(name), value); }
    void setInteger(int hash, int value);
    int getInteger(std::string_view name) const { return getInteger(animHash(name)); }
    int getInteger(int hash) const;
    void setBool(std::string_view name, bool value) { setBool(animHash(name), value); }
    void setBool(int hash, bool value);
    bool getBool(std::string_view name) const { return getBool(animHash(name)); }
    bool getBool(int hash) const;
    void setTrigger(std::string_view name) { setTrigger(animHash(name)); }
    void setTrigger(int hash);
    void resetTrigger(std::string_view name) { resetTrigger(animHash(name)); }
    void resetTrigger(int hash);
    bool hasParameter(int hash) const;

    // --- States
    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo getCurrentStateInfo(int layer) const;
    AnimatorStateInfo getNextStateInfo(int layer) const;  // empty (hash 0) when not in transition
    bool isInTransition(int layer) const;
    std::string getCurrentStateName(int layer) const;
    std::string getNextStateName(int layer) const;
    // A state (short or full-path) or parameter name for its hash; empty when unknown.
    std::string resolveHash(int hash) const;
    // The controller's clips, for lengths by name.
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const;
    // Jumps to a state by name; the change is reported to behaviours in the next update.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // Every behaviour instance of a type on this animator, in controller order.
    template <class T>
    std::vector<T*> getBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.instance.get())) out.push_back(t);
        }
        return out;
    }

    // Advances the state machines by dt (scaled by speed), notifies behaviours and poses.
    void update(float dt);
    // Binds the bones again (after the skeleton below changed).
    void rebind() { pose_.unbind(); }

    void onCreate() override;

    PoseStage poseStage() const override { return PoseStage::Animator; }
    bool fixesPose() const override { return false; }
    // The state machines and behaviours run in the frame's order; sampling and blending the
    // clips onto the bones below runs beside other animators'.
    void drivePose(float dt) override { advance(dt); }
    Transform* poseRoot() override { return &transform(); }
    void writePose() override;

  private:
    struct BehaviourSlot {
        int layer;
        int state;
        std::unique_ptr<StateBehaviour> instance;
    };
    int parameterIndex(int hash, ParameterType type) const;
    void warnOnce(int hash, const std::string& message) const;
    void applyController();
    void instantiateBehaviours();
    // Everything of update but the pose: the states move on, behaviours hear of it, and the
    // clips to sample are noted down.
    void advance(float dt);
    void dispatchEvents();
    void planPose();
    const AnimatorLayerPlayer* layerAt(int layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool hasPendingController_ = false;
    AnimatorParameters params_;
    std::vector<AnimatorLayerPlayer> layers_;
    std::vector<BehaviourSlot> behaviours_;
    std::vector<LayerEvent> events_;
    std::vector<LayerEvent> dispatching_;
    bool inDispatch_ = false;
    PoseBinding pose_;
    // The pose to write: each layer's clips with play time and weight, as the states stood
    // when the animator advanced (a later change through the API shows in the next frame).
    struct ClipSample {
        int clip;
        float seconds;
        float weight;
    };
    std::vector<ClipSample> plannedClips_;
    std::vector<size_t> plannedLayerEnds_;
    bool posePlanned_ = false;
    mutable std::vector<int> warned_;
};

}  // namespace engine
