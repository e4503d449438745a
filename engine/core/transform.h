#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object within the hierarchy. Children keep their
// order; world values are derived from the parent chain when asked for, and kept until this
// transform or one above it changes (a deep bone is read many times a step).
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    std::string_view name() const;

    // Hierarchy
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    Transform* root();
    bool isChildOf(const Transform* ancestor) const;    // true for itself as well
    Transform* findChild(std::string_view name) const;  // direct child by name

    // Local pose
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        poseChanged(kMoved);
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        poseChanged(kTurned);
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) {
        localRotation_ = quatFromEuler(e);
        poseChanged(kTurned);
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        poseChanged();
    }

    // World pose
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(quatFromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    void setForward(const Vec3& f) { setRotation(lookRotation(f, kUp)); }

    // The world pose composed link by link from the root with quaternions instead of
    // matrices, as rig solvers read bones: position, rotation (not normalized) and scale per
    // axis. Kept like the other world values.
    struct ComposedPose {
        Vec3 position{0, 0, 0};
        Quat rotation = identityQuat();
        Vec3 scale{1, 1, 1};
    };
    ComposedPose composedPose() const;
    // One link of composedPose(): a child's local pose composed onto its parent's composed
    // pose (for passes that carry the parent's pose down themselves).
    static ComposedPose composeLink(ComposedPose parent, const Vec3& localPosition,
                                    const Quat& localRotation, const Vec3& localScale) {
        parent.position += parent.rotation * (parent.scale * localPosition);
        parent.rotation = parent.rotation * localRotation;
        parent.scale *= localScale;
        return parent;
    }
    ComposedPose composedFrom(const ComposedPose& parent) const {
        return composeLink(parent, localPosition_, localRotation_, localScale_);
    }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;

    // Motion
    void translate(const Vec3& delta, bool worldSpace = false);
    void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = kUp);
    void lookAt(const Transform& target, const Vec3& up = kUp) { lookAt(target.position(), up); }

    // Change mark for the one system that mirrors poses outside the scene (the physics world):
    // set by any change to this pose or to an ancestor's, and by reparenting; cleared by
    // markSynced() once the mirror holds the pose.
    bool changedSinceSync() const { return stale_ & kUnsynced; }
    // Clears the mark here and up the chain (a mark below a marked ancestor must stay, or a
    // later change of the ancestor would stop short of this one). Marks below are kept.
    void markSynced() {
        for (Transform* t = this; t && (t->stale_ & kUnsynced); t = t->parent_)
            t->stale_ &= uint8_t(~kUnsynced);
    }
    // That mirror may ask to hear of this transform when its mark goes on (a change here or
    // above), and when its object's layer changes, so that it looks only at what changed. One
    // listener per transform. It is told on the thread that made the change, which may be a
    // job's while jobs write poses side by side.
    class SyncListener {
      public:
        virtual void transformUnsynced(Transform& t) = 0;

      protected:
        ~SyncListener() = default;
    };
    SyncListener* syncListener() const { return syncListener_; }
    void setSyncListener(SyncListener* listener) { syncListener_ = listener; }
    // The object's layer changed: the mirror looks at it again, though the pose did not move.
    void layerChanged() {
        if (syncListener_) syncListener_->transformUnsynced(*this);
    }

    // While a job may be running on another thread, world values are worked out afresh on
    // every call and not kept, so that threads can read transforms side by side. The job
    // system brackets its jobs with these; they nest.
    static void beginConcurrentReads() { concurrentReads_.fetch_add(1, std::memory_order_acq_rel); }
    static void endConcurrentReads() { concurrentReads_.fetch_sub(1, std::memory_order_acq_rel); }

  private:
    friend class SceneObject;
    friend class Runtime;
    void detachFromParent();

    // Which kept world values are out of date. Whatever is out of date here is out of date
    // in every descendant too, so marking a subtree stops where it is already marked.
    enum : uint8_t {
        kMatrixStale = 1,
        kRotationStale = 2,
        kScaleStale = 4,
        kComposedStale = 8,
        kUnsynced = 16,
        kAllStale = 31,
        // A move leaves world rotations and scales as they were, and a turn the scales.
        kMoved = kMatrixStale | kComposedStale | kUnsynced,
        kTurned = kMoved | kRotationStale,
    };
    void poseChanged(uint8_t what = kAllStale) {
        if ((stale_ & what) != what) markSubtreeStale(what);
    }
    void markSubtreeStale(uint8_t what);
    static bool keepsWorldValues() { return concurrentReads_.load(std::memory_order_acquire) == 0; }
    static std::atomic<int> concurrentReads_;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 worldMatrix_{1};
    mutable Quat worldRotation_ = identityQuat();
    mutable Vec3 worldScale_{1, 1, 1};
    mutable ComposedPose composed_;
    mutable uint8_t stale_ = kAllStale;
    SyncListener* syncListener_ = nullptr;
};

}  // namespace engine
