#pragma once
#include <span>
#include <vector>

#include "engine/anim/rig/world_pose.h"
#include "engine/core/transform.h"

namespace engine {

// The world poses of a set of bones, composed in one pass down the skeleton: each
// transform between the bones' common ancestor and the bones is composed once, onto its
// parent's pose, instead of every bone walking up its chain. The poses are the same, bit
// for bit, as worldPoseOf gives. The pass holds the transforms it found: build it again
// whenever the hierarchy may have changed (a new Runtime::structureVersion).
//
// What the poses depend on can also be captured and composed later, a bone at a time or
// all at once: a copy of local poses costs a fraction of composing them.
class BonePosePass {
  public:
    // The base's pose and every link's local pose, as they were when captured.
    struct Capture {
        Transform::ComposedPose base;
        struct Link {
            Vec3 position;
            Quat rotation;
            Vec3 scale;
        };
        std::vector<Link> links;
    };

    // Plans the pass for these bones (none may be null).
    void build(std::span<Transform* const> bones);
    void clear();
    // Whether both compose the same links for the same bones (captures of one fit the other).
    bool samePlan(const BonePosePass& other) const;
    int boneCount() const { return static_cast<int>(bones_.size()); }
    // Composes the poses now: out[i] is bone i's world pose.
    void run(std::vector<WorldPose>& out);

    void capture(Capture& into) const;
    // Bone i's pose as it was at the capture (made by this plan).
    WorldPose pose(const Capture& from, int bone) const;

  private:
    struct Link {
        const Transform* transform;
        int parent;  // index of the link above, -1 for the base
        bool operator==(const Link&) const = default;
    };
    // Above the links: its pose is asked of the hierarchy (kept there); null for the scene
    // root.
    const Transform* base_ = nullptr;
    std::vector<Link> links_;  // parents before children
    std::vector<int> bones_;   // the link of each bone
    // Bone i's links from the base down: chains_[chainStart_[i] .. chainStart_[i + 1]).
    std::vector<int> chains_;
    std::vector<size_t> chainStart_;
    std::vector<Transform::ComposedPose> poses_;
    Capture scratch_;
    std::vector<const Transform*> chain_;  // scratch of build
};

}  // namespace engine
