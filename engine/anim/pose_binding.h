#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/component.h"

namespace engine {

// The bones a controller's clips animate, found by name below the animator's object, with
// their rest pose; and the per-frame buffers that blend sampled clips into one pose.
// Bones no clip names are never written.
class PoseBinding {
  public:
    void bind(Transform& root, const AnimatorController& controller, std::string_view rootBone);
    bool bound() const { return bound_; }
    void unbind() { bound_ = false; }
    int boneCount() const { return static_cast<int>(bones_.size()); }

    // One layer's pose is built by adding clips, then laid over what lower layers built.
    void beginLayer();
    void addClip(const AnimationClip& clip, int clipIndex, float seconds, float weight);
    void endLayer(bool baseLayer, float layerWeight);
    // Writes the blended pose to the bones.
    void apply();

  private:
    struct Bone {
        Handle<SceneObject> object;
        Quat restRotation;
        Vec3 restPosition;
    };
    std::vector<Bone> bones_;
    int rootBone_ = -1;
    bool bound_ = false;
    // trackOf_[clip][bone]: the clip's track index for that bone, or -1.
    std::vector<std::vector<int>> trackOf_;

    std::vector<Vec4> accum_;       // weighted sum of key rotations, this layer
    std::vector<uint8_t> touched_;  // this layer's clips animate the bone
    float layerWeightSum_ = 0;
    float heightAccum_ = 0;
    std::vector<Quat> pose_;  // offset from rest, all layers so far
    float height_ = 0;
};

}  // namespace engine
