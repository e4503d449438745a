#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Transform;

// What a transform job sees of the one transform it works on. Copyable and small; outside a
// job it is just a reference to the transform.
class TransformAccess {
  public:
    TransformAccess() = default;
    explicit TransformAccess(Transform& transform) : transform_(&transform) {}

    bool isValid() const { return transform_ != nullptr; }
    Transform* transform() const { return transform_; }

    Vec3 position() const;
    void setPosition(const Vec3& position);
    Quat rotation() const;
    void setRotation(const Quat& rotation);
    Vec3 localPosition() const;
    void setLocalPosition(const Vec3& position);
    Quat localRotation() const;
    void setLocalRotation(const Quat& rotation);
    Vec3 localScale() const;
    void setLocalScale(const Vec3& scale);

    bool operator==(const TransformAccess&) const = default;

  private:
    Transform* transform_ = nullptr;
};

// How one run of a transform job is split. Transforms with another transform of the same
// array above them in the hierarchy form one group with it; every other transform is a
// group of its own. Groups run in parallel; a group runs on one thread in array order.
struct TransformJobPlan {
    // The array's transforms by index, null where the object has been destroyed.
    std::vector<Transform*> transforms;
    // True when every group holds one transform: then `order` and `groupStart` are unused.
    bool independent = true;
    // Array indices grouped, each group in array order.
    std::vector<std::size_t> order;
    // Where each group begins in `order`, with the end of the last group appended.
    std::vector<std::size_t> groupStart;

    std::size_t groupCount() const {
        return independent ? transforms.size() : groupStart.size() - 1;
    }
    // The array index of the k-th transform of group g.
    std::size_t at(std::size_t group, std::size_t k) const {
        return independent ? group : order[groupStart[group] + k];
    }
    std::size_t groupSize(std::size_t group) const {
        return independent ? 1 : groupStart[group + 1] - groupStart[group];
    }

    // Groups `transforms` as above (main thread only; the hierarchy is read as it is now).
    // Given the scenes' structure version (Runtime::structureVersion), the grouping of the
    // last call is kept when neither the transforms nor the structure have changed since.
    void group(uint64_t structureVersion = 0);

  private:
    // Kept from run to run so that planning every frame does not allocate.
    std::vector<Transform*> members_;
    std::vector<std::pair<Transform*, std::size_t>> keyed_;
    std::vector<Transform*> grouped_;  // what the last grouping was of
    uint64_t groupedAt_ = 0;
};

// The list of transforms a transform job runs over. It holds handles, so a transform whose
// object is destroyed in the meantime is skipped rather than touched.
class TransformAccessArray {
  public:
    TransformAccessArray() = default;
    explicit TransformAccessArray(std::span<Transform* const> transforms);

    void add(Transform& transform);
    void clear() { objects_.clear(); }
    std::size_t length() const { return objects_.size(); }
    // The transform at index, null when its object is gone.
    Transform* operator[](std::size_t index) const;

    // Resolves the handles and groups the transforms for one run (main thread only). The
    // hierarchy is read afresh each time, so reparenting between runs is fine.
    const TransformJobPlan& plan();

  private:
    std::vector<Handle<SceneObject>> objects_;
    TransformJobPlan plan_;
};

}  // namespace engine
