/*
 * Gives jobs access to transforms and works out which of them may be handled on different threads.
 * The array keeps hold of scene objects rather than transform pointers, and plan() resolves them
 * afresh into the plan's list on each call. group() then either marks that list independent or
 * splits its indexes into groups, each meant for one thread in array order.
 */
#include "engine/jobs/transform_access_array.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/scene_object.h"

namespace engine {

Vec3 TransformAccess::position() const {
    return transform_->position();
}
void TransformAccess::setPosition(const Vec3& position) {
    transform_->setPosition(position);
}
Quat TransformAccess::rotation() const {
    return transform_->rotation();
}
void TransformAccess::setRotation(const Quat& rotation) {
    transform_->setRotation(rotation);
}
Vec3 TransformAccess::localPosition() const {
    return transform_->localPosition();
}
void TransformAccess::setLocalPosition(const Vec3& position) {
    transform_->setLocalPosition(position);
}
Quat TransformAccess::localRotation() const {
    return transform_->localRotation();
}
void TransformAccess::setLocalRotation(const Quat& rotation) {
    transform_->setLocalRotation(rotation);
}
Vec3 TransformAccess::localScale() const {
    return transform_->localScale();
}
void TransformAccess::setLocalScale(const Vec3& scale) {
    transform_->setLocalScale(scale);
}

TransformAccessArray::TransformAccessArray(std::span<Transform* const> transforms) {
    objects_.reserve(transforms.size());
    for (Transform* transform : transforms) {
        // A null transform still takes a slot, so indexes here match those of the caller's span.
        objects_.emplace_back(transform ? &transform->object() : nullptr);
    }
}

void TransformAccessArray::add(Transform& transform) {
    objects_.emplace_back(&transform.object());
}

Transform* TransformAccessArray::operator[](std::size_t index) const {
    SceneObject* object = objects_[index].get();
    return object ? &object->transform() : nullptr;
}

const TransformJobPlan& TransformAccessArray::plan() {
    const std::size_t count = objects_.size();
    plan_.transforms.resize(count);
    for (std::size_t i = 0; i < count; ++i) plan_.transforms[i] = (*this)[i];
    plan_.group();
    return plan_;
}

void TransformJobPlan::group(uint64_t structureVersion) {
    // Version 0 always regroups. For other versions the list is compared too, since the same
    // structure may be asked about with different transforms.
    if (structureVersion != 0 && structureVersion == groupedAt_ && transforms == grouped_) return;
    grouped_ = transforms;
    groupedAt_ = structureVersion;
    const std::size_t count = transforms.size();

    // Members sorted by address, for looking ancestors up.
    std::vector<Transform*>& members = members_;
    members.clear();
    for (Transform* t : transforms) {
        if (t) members.push_back(t);
    }
    std::sort(members.begin(), members.end(), std::less<Transform*>());
    // Sorting has put equal pointers side by side, so one pass over neighbours finds a transform
    // listed twice.
    const bool duplicates = std::adjacent_find(members.begin(), members.end()) != members.end();
    auto isMember = [&](Transform* t) {
        return std::binary_search(members.begin(), members.end(), t, std::less<Transform*>());
    };

    // A transform's group is named by its topmost ancestor-or-self in the array: a job on a
    // member reads its whole parent chain, so every member on that chain must run on the
    // same thread, before or after it in array order.
    std::vector<std::pair<Transform*, std::size_t>>& keyed = keyed_;
    keyed.clear();
    bool nested = false;
    for (std::size_t i = 0; i < count; ++i) {
        Transform* key = transforms[i];
        if (!key) continue;
        for (Transform* up = key->parent(); up; up = up->parent()) {
            // The climb goes on to the root instead of stopping at the first hit, so key ends as
            // the topmost member even when non-members lie in between.
            if (isMember(up)) key = up;
        }
        nested = nested || key != transforms[i];
        keyed.emplace_back(key, i);
    }

    // Duplicates need grouping even without nesting: both entries get the same key and so land in
    // one group.
    independent = !nested && !duplicates;
    order.clear();
    groupStart.clear();
    // Here order and groupStart stay empty, so readers must test independent first; null entries
    // are still in transforms.
    if (independent) return;

    // By group, each in array order (the indexes are unique: a stable order without the
    // buffer a stable sort allocates).
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return std::less<Transform*>()(a.first, b.first);
        return a.second < b.second;
    });
    // For {A, B, null, child of A}, with A and B unrelated and A at the lower address, the sorted
    // keys are (A,0), (A,3), (B,1). That gives order {0, 3, 1} and groupStart {0, 2}, then a
    // closing 3.
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k == 0 || keyed[k].first != keyed[k - 1].first) groupStart.push_back(k);
        order.push_back(keyed[k].second);
    }
    // The closing entry lets group g span groupStart[g] up to groupStart[g + 1], the last group
    // included.
    groupStart.push_back(keyed.size());
}

}  // namespace engine
