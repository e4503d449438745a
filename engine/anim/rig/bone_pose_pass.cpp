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
}

void BonePosePass::build(std::span<Transform* const> bones) {
    clear();
    if (bones.empty()) return;
    const Transform* top = bones.front();
    for (const Transform* b : bones) top = commonAncestor(top, b);
    base_ = top ? top->parent() : nullptr;

    std::vector<const Transform*> chain;
    for (const Transform* b : bones) {
        // The bone's chain up to the base, then linked top down: what is linked already is
        // shared with an earlier bone.
        chain.clear();
        for (const Transform* t = b; t != base_; t = t->parent()) chain.push_back(t);
        int parent = -1;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto found = std::find_if(links_.begin(), links_.end(),
                                      [&](const Link& l) { return l.transform == *it; });
            if (found == links_.end()) {
                links_.push_back({*it, parent});
                parent = static_cast<int>(links_.size() - 1);
            } else {
                parent = static_cast<int>(found - links_.begin());
            }
        }
        bones_.push_back(parent);
    }
    poses_.resize(links_.size());
}

void BonePosePass::run(std::vector<WorldPose>& out) {
    out.resize(bones_.size());
    if (bones_.empty()) return;
    const Transform::ComposedPose base = base_ ? base_->composedPose() : Transform::ComposedPose{};
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& l = links_[i];
        poses_[i] = l.transform->composedFrom(l.parent < 0 ? base : poses_[l.parent]);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform::ComposedPose& p = poses_[bones_[i]];
        out[i] = {p.position, glm::normalize(p.rotation)};
    }
}

}  // namespace engine
