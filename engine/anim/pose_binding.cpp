/*
 * Blends sampled animation clips into one pose and writes it to the bones as offsets from their
 * rest. bind must run first, since it sizes the buffers and fills the tables that the other
 * methods index. A frame then runs beginLayer, addClip for each clip and endLayer, once per layer
 * from the base up, and finally apply. Clips gather in accum_ and heightAccum_, which endLayer
 * normalises and folds into pose_ and height_, the state that carries over between layers.
 */
#include "engine/anim/pose_binding.h"

#include <algorithm>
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

// The local rotations and positions the bones have at this moment become their rest pose, so bind
// before a blended pose is written to them.
void PoseBinding::bind(Transform& root, const AnimatorController& controller,
                       std::string_view rootBone) {
    std::unordered_map<std::string_view, Transform*> byName;
    collect(root, byName);

    bones_.clear();
    restRotations_.clear();
    restPositions_.clear();
    auto boneIndex = [&](Transform* t) {
        const int i = bones_.add(t);
        // An index equal to the size means a newly added bone. Its rest is stored once, which
        // keeps these arrays parallel to bones_.
        if (i == static_cast<int>(restRotations_.size())) {
            restRotations_.push_back(t->localRotation());
            restPositions_.push_back(t->localPosition());
        }
        return i;
    };
    // (clip, bone, track), gathered before the rows are sized.
    struct Found {
        size_t clip;
        int bone;
        const RotationTrack* track;
    };
    std::vector<Found> found;
    for (size_t c = 0; c < controller.clips.size(); ++c) {
        for (const RotationTrack& track : controller.clips[c]->tracks) {
            auto it = byName.find(track.bone);
            if (it == byName.end()) continue;
            found.push_back({c, boneIndex(it->second), &track});
        }
    }
    rootBone_ = -1;
    // The root bone gets an index even if no clip has a track for it, because apply puts the
    // height on it. If the name is not found, -1 matches no bone.
    if (auto it = byName.find(rootBone); it != byName.end()) rootBone_ = boneIndex(it->second);

    const size_t boneCount = restRotations_.size();
    clips_.assign(controller.clips.size(), {});
    // One row of boneCount entries per clip: with 30 bones, clip 2 starts at entry 60.
    tracks_.assign(controller.clips.size() * boneCount, {});
    for (size_t c = 0; c < clips_.size(); ++c) clips_[c].firstTrack = c * boneCount;
    size_t mostTimes = 0;
    for (const Found& f : found) {
        ClipBinding& clip = clips_[f.clip];
        auto same = std::find_if(clip.times.begin(), clip.times.end(),
                                 [&](const std::vector<float>* t) { return *t == f.track->times; });
        // Key times are compared by value but held by pointer, here and in the track table, so the
        // controller's clips must outlive the binding.
        if (same == clip.times.end()) same = clip.times.insert(same, &f.track->times);
        tracks_[clip.firstTrack + static_cast<size_t>(f.bone)] = {
            f.track, static_cast<int>(same - clip.times.begin())};
        mostTimes = std::max(mostTimes, clip.times.size());
    }
    // Sized for the clip with the most distinct key times, as addClip reuses this buffer for each
    // clip.
    spans_.assign(mostTimes, {});
    accum_.assign(boneCount, Vec4(0));
    touched_.assign(boneCount, 0);
    pose_.assign(boneCount, identityQuat());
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
    const ClipBinding& binding = clips_[static_cast<size_t>(clipIndex)];
    for (size_t k = 0; k < binding.times.size(); ++k) spans_[k] = findKeySpan(*binding.times[k], t);
    const TrackRef* tracks = tracks_.data() + binding.firstTrack;
    for (size_t b = 0; b < accum_.size(); ++b) {
        // A bone this clip has no track for adds identity, so it is drawn towards rest by the
        // clip's weight.
        Vec4 key(0, 0, 0, 1);
        if (const RotationTrack* track = tracks[b].track) {
            key = asVec(track->sampleAt(spans_[static_cast<size_t>(tracks[b].times)]));
            touched_[b] = 1;
        }
        // Sum in one hemisphere, so that blending never takes the long way round.
        if (glm::dot(accum_[b], key) < 0) key = -key;
        accum_[b] += weight * key;
    }
    heightAccum_ += weight * clip.rootHeight.sample(t);
    layerWeightSum_ += weight;
}

void PoseBinding::endLayer(bool baseLayer, float layerWeight) {
    // With no weight there is nothing to divide by. The base layer falls back to rest, as last
    // frame's pose would otherwise remain; a higher layer changes nothing.
    if (layerWeightSum_ <= 0) {
        if (baseLayer) {
            std::fill(pose_.begin(), pose_.end(), identityQuat());
            height_ = 0;
        }
        return;
    }
    // Weights need not sum to 1: heights 1 and 3 at weight 0.25 each give 1 / 0.5 = 2. Rotations
    // are normalised by length instead.
    const float height = heightAccum_ / layerWeightSum_;
    for (size_t b = 0; b < pose_.size(); ++b) {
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

void PoseBinding::apply(uint64_t structureVersion) {
    bones_.resolve(structureVersion);
    for (size_t b = 0; b < pose_.size(); ++b) {
        Transform* t = bones_[static_cast<int>(b)];
        if (!t) continue;
        // The offset is multiplied on the right, so it turns the bone about its own rest axes.
        t->setLocalRotation(restRotations_[b] * pose_[b]);
        if (static_cast<int>(b) == rootBone_) {
            t->setLocalPosition(restPositions_[b] + Vec3(0, height_, 0));
        }
    }
}

}  // namespace engine
