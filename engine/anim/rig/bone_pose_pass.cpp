/*
 * Flattens the hierarchy above a set of bones into a list of links, parents before children, so
 * that world poses come from one forward loop. build makes the plan, capture copies the base's
 * pose and the links' local poses, and run composes them all at once. pose composes a single bone
 * from an earlier capture by following that bone's own chain. run reuses scratch_ and poses_, so
 * each call overwrites what the last one left there.
 */
#include "engine/anim/rig/bone_pose_pass.h"

#include <algorithm>

namespace engine {

namespace {

int depthOf(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

// The deepest transform that is an ancestor-or-self of both.
const Transform* commonAncestor(const Transform* a, const Transform* b) {
    int da = depthOf(a), db = depthOf(b);
    for (; da > db; --da) a = a->parent();
    for (; db > da; --db) b = b->parent();
    // At equal depth both climb in step and meet at the shared ancestor, or at null when the two
    // lie in separate trees.
    while (a != b) {
        a = a->parent();
        b = b->parent();
    }
    return a;
}

}  // namespace

void BonePosePass::clear() {
    base_ = nullptr;
    links_.clear();
    bones_.clear();
    chains_.clear();
    chainStart_.clear();
}

void BonePosePass::build(std::span<Transform* const> bones) {
    clear();
    if (bones.empty()) return;
    const Transform* top = bones.front();
    for (const Transform* b : bones) top = commonAncestor(top, b);
    // The base sits one above the common ancestor, so the ancestor itself becomes a link. Without
    // a parent or a common ancestor the base is null, and the chains run up to the scene root.
    base_ = top ? top->parent() : nullptr;

    std::vector<const Transform*>& chain = chain_;
    for (const Transform* b : bones) {
        // The bone's chain up to the base or to what an earlier bone linked already, then
        // linked top down.
        chain.clear();
        int parent = -1;
        // For a chain A, B, C and the bones {A, C}, A becomes link 0 with parent -1. C then climbs
        // past B, stops at link 0, and adds B as link 1 and C as link 2, so bones_ is {0, 2}. A
        // bone already linked adds nothing and reuses its link.
        for (const Transform* t = b; t != base_; t = t->parent()) {
            auto found = std::find_if(links_.begin(), links_.end(),
                                      [&](const Link& l) { return l.transform == t; });
            if (found != links_.end()) {
                parent = static_cast<int>(found - links_.begin());
                break;
            }
            chain.push_back(t);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            links_.push_back({*it, parent});
            parent = static_cast<int>(links_.size() - 1);
        }
        bones_.push_back(parent);
    }
    poses_.resize(links_.size());
    // Each bone's links, top down, for composing one bone alone.
    chainStart_.push_back(0);
    // With bones_ {0, 2} from such a chain, chains_ becomes {0, 0, 1, 2} and chainStart_ {0, 1,
    // 4}. The extra last entry lets pose read bone + 1 for the last bone too.
    for (int link : bones_) {
        const size_t start = chains_.size();
        for (int l = link; l >= 0; l = links_[static_cast<size_t>(l)].parent) chains_.push_back(l);
        std::reverse(chains_.begin() + static_cast<std::ptrdiff_t>(start), chains_.end());
        chainStart_.push_back(chains_.size());
    }
}

bool BonePosePass::samePlan(const BonePosePass& other) const {
    return base_ == other.base_ && links_ == other.links_ && bones_ == other.bones_;
}

void BonePosePass::run(std::vector<WorldPose>& out) {
    capture(scratch_);
    out.resize(bones_.size());
    const Transform::ComposedPose& base = scratch_.base;
    for (size_t i = 0; i < links_.size(); ++i) {
        const Capture::Link& l = scratch_.links[i];
        const int parent = links_[i].parent;
        poses_[i] = Transform::composeLink(parent < 0 ? base : poses_[static_cast<size_t>(parent)],
                                           l.position, l.rotation, l.scale);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform::ComposedPose& p = poses_[static_cast<size_t>(bones_[i])];
        // Only the result is normalized: children compose onto the raw pose, which keeps run equal
        // to pose and worldPoseOf.
        out[i] = {p.position, glm::normalize(p.rotation)};
    }
}

void BonePosePass::capture(Capture& into) const {
    into.base = base_ ? base_->composedPose() : Transform::ComposedPose{};
    into.links.resize(links_.size());
    for (size_t i = 0; i < links_.size(); ++i) {
        const Transform& t = *links_[i].transform;
        into.links[i] = {t.localPosition(), t.localRotation(), t.localScale()};
    }
}

WorldPose BonePosePass::pose(const Capture& from, int bone) const {
    Transform::ComposedPose p = from.base;
    const size_t end = chainStart_[static_cast<size_t>(bone) + 1];
    for (size_t k = chainStart_[static_cast<size_t>(bone)]; k < end; ++k) {
        const Capture::Link& l = from.links[static_cast<size_t>(chains_[k])];
        p = Transform::composeLink(p, l.position, l.rotation, l.scale);
    }
    return {p.position, glm::normalize(p.rotation)};
}

}  // namespace engine
