#include "engine/anim/pose_binding.h"

#include <unordered_map>

namespace engine {

namespace {

void collect(Transform& t, std::unordered_map<std::string_view, Transform*>& byName) {
    for (Transform* c : t.children()) {
        byName.emplace(c->name(), c);  // the first of a name wins, depth-first
        collect(*c, byName);
    }
}

Vec4 asVec(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

void PoseBinding::bind(Transform& root, const AnimatorController& controller,
                       std::string_view rootBone) {
    std::unordered_map<std::string_view, Transform*> byName;
    collect(root, byName);

    bones_.clear();
    std::unordered_map<Transform*, int> index;
    auto boneIndex = [&](Transform* t) {
        auto [it, added] = index.emplace(t, static_cast<int>(bones_.size()));
        if (added)
            bones_.push_back(
                {Handle<SceneObject>(&t->object()), t->localRotation(), t->localPosition()});
        return it->second;
    };
    trackOf_.assign(controller.clips.size(), {});
    std::vector<std::pair<int, int>> pairs;  // (clip, bone) -> track, gathered before sizing rows
    std::vector<int> trackIds;
    for (size_t c = 0; c < controller.clips.size(); ++c) {
        const auto& tracks = controller.clips[c]->tracks;
        for (size_t k = 0; k < tracks.size(); ++k) {
            auto it = byName.find(tracks[k].bone);
            if (it == byName.end()) continue;
            pairs.push_back({static_cast<int>(c), boneIndex(it->second)});
            trackIds.push_back(static_cast<int>(k));
        }
    }
    rootBone_ = -1;
    if (auto it = byName.find(rootBone); it != byName.end()) rootBone_ = boneIndex(it->second);

    for (auto& row : trackOf_) row.assign(bones_.size(), -1);
    for (size_t i = 0; i < pairs.size(); ++i)
        trackOf_[pairs[i].first][pairs[i].second] = trackIds[i];
    accum_.assign(bones_.size(), Vec4(0));
    touched_.assign(bones_.size(), 0);
    pose_.assign(bones_.size(), identityQuat());
    bound_ = true;
}

void PoseBinding::beginLayer() {
    std::fill(accum_.begin(), accum_.end(), Vec4(0));
    std::fill(touched_.begin(), touched_.end(), 0);
    layerWeightSum_ = 0;
    heightAccum_ = 0;
}

void PoseBinding::addClip(const AnimationClip& clip, int clipIndex, float seconds, float weight) {
    const float t = clip.localTime(seconds);
    const std::vector<int>& tracks = trackOf_[clipIndex];
    for (size_t b = 0; b < bones_.size(); ++b) {
        Vec4 key = tracks[b] >= 0 ? asVec(clip.tracks[tracks[b]].sample(t)) : Vec4(0, 0, 0, 1);
        if (tracks[b] >= 0) touched_[b] = 1;
        // Sum in one hemisphere, so that blending never takes the long way round.
        if (glm::dot(accum_[b], key) < 0) key = -key;
        accum_[b] += weight * key;
    }
    heightAccum_ += weight * clip.rootHeight.sample(t);
    layerWeightSum_ += weight;
}

void PoseBinding::endLayer(bool baseLayer, float layerWeight) {
    if (layerWeightSum_ <= 0) {
        if (baseLayer) {
            std::fill(pose_.begin(), pose_.end(), identityQuat());
            height_ = 0;
        }
        return;
    }
    const float height = heightAccum_ / layerWeightSum_;
    for (size_t b = 0; b < bones_.size(); ++b) {
        const Vec4& a = accum_[b];
        Quat q =
            glm::dot(a, a) > 1e-12f ? glm::normalize(Quat(a.w, a.x, a.y, a.z)) : identityQuat();
        if (baseLayer) {
            pose_[b] = q;
        } else if (touched_[b]) {
            pose_[b] = glm::slerp(pose_[b], q, layerWeight);
        }
    }
    height_ = baseLayer ? height : height_ + (height - height_) * layerWeight;
}

void PoseBinding::apply() {
    for (size_t b = 0; b < bones_.size(); ++b) {
        SceneObject* o = bones_[b].object.get();
        if (!o) continue;
        o->transform().setLocalRotation(bones_[b].restRotation * pose_[b]);
        if (static_cast<int>(b) == rootBone_) {
            o->transform().setLocalPosition(bones_[b].restPosition + Vec3(0, height_, 0));
        }
    }
}

}  // namespace engine
