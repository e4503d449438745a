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
class BonePosePass {
  public:
    // Plans the pass for these bones (none may be null).
    void build(std::span<Transform* const> bones);
    void clear();
    bool empty() const { return bones_.empty(); }
    // Composes the poses: out[i] is bone i's world pose.
    void run(std::vector<WorldPose>& out);

  private:
    struct Link {
        const Transform* transform;
        int parent;  // index of the link above, -1 for the base
    };
    // Above the links: its pose is asked of the hierarchy (kept there); null for the scene
    // root.
    const Transform* base_ = nullptr;
    std::vector<Link> links_;  // parents before children
    std::vector<int> bones_;   // the link of each bone
    std::vector<Transform::ComposedPose> poses_;
};

}  // namespace engine
