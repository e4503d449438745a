#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/rig/bone_refs.h"
#include "engine/core/component.h"

namespace engine {

// The bones a controller's clips animate, found by name below the animator's object, with
// their rest pose; and the per-frame buffers that blend sampled clips into one pose.
// Bones no clip names are never written. Everything a frame needs is found when binding:
// each clip's track for each bone, and which of a clip's tracks share their key times (so
// that a frame looks the time up once for them all).
class PoseBinding {
  public:
    void bind(Transform& root, const AnimatorController& controller, std::string_view rootBone);
    bool bound() const { return bound_; }
    void unbind() { bound_ = false; }
    int boneCount() const { return bones_.size(); }

    // One layer's pose is built by adding clips, then laid over what lower layers built.
    void beginLayer();
    // The clip must be the bound controller's clip at clipIndex.
    void addClip(const AnimationClip& clip, int clipIndex, float seconds, float weight);
    void endLayer(bool baseLayer, float layerWeight);
    // Writes the blended pose to the bones.
    void apply(uint64_t structureVersion);

  private:
    // A clip's track for one bone (null when the clip leaves the bone be), with the index of
    // its key times among the clip's distinct ones.
    struct TrackRef {
        const RotationTrack* track = nullptr;
        int times = 0;
    };
    struct ClipBinding {
        size_t firstTrack = 0;  // in tracks_, one per bone
        std::vector<const std::vector<float>*> times;
    };

    BoneRefs bones_;
    std::vector<Quat> restRotations_;
    std::vector<Vec3> restPositions_;
    int rootBone_ = -1;
    bool bound_ = false;
    std::vector<ClipBinding> clips_;
    std::vector<TrackRef> tracks_;  // clips_[c].firstTrack + bone
    std::vector<KeySpan> spans_;    // scratch: a clip's spans by key times, this frame

    std::vector<Vec4> accum_;       // weighted sum of key rotations, this layer
    std::vector<uint8_t> touched_;  // this layer's clips animate the bone
    float layerWeightSum_ = 0;
    float heightAccum_ = 0;
    std::vector<Quat> pose_;  // offset from rest, all layers so far
    float height_ = 0;
};

}  // namespace engine
