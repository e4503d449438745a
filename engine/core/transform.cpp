/*
 * Stores only local poses as the truth and derives world values by recursion up the parent chain.
 * A getter tests its stale bit, computes, and keeps the result unless concurrent reads are
 * running. A world setter converts its value into the parent's space, stores it locally and raises
 * stale bits down the subtree. Reparenting and reordering also tell the runtime that the structure
 * changed.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

std::atomic<int> Transform::concurrentReads_{0};

std::string_view Transform::name() const {
    return owner_->name();
}

// The listener hears only the change from synced to unsynced, before the bit goes on, so repeated
// moves between two syncs notify once. Recursing through poseChanged() skips children that already
// carry all the bits, which relies on their descendants carrying them too.
void Transform::markSubtreeStale(uint8_t what) {
    if (syncListener_ && !(stale_ & kUnsynced)) syncListener_->transformUnsynced(*this);
    stale_ |= what;
    for (Transform* c : children_) c->poseChanged(what);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_->rootIndex();
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Erasing first makes the clamp limit the number of the other siblings: with four children, an
    // index of 1 << 30 becomes 3, which inserts at the end.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    owner_->runtime().structureChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::findChild(std::string_view n) const {
    for (Transform* c : children_) {
        if (c->name() == n) return c;
    }
    return nullptr;
}

// Leaves the local pose as it is, so the world pose becomes the local one and every kept world
// value goes stale. It does not report the structure change; setParent() does that itself.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    poseChanged();
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    if (newParent && newParent->isChildOf(this)) return;
    // The world pose has to be read before detaching, since afterwards the old parent chain is out
    // of reach.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    poseChanged();
    owner_->runtime().structureChanged();
    if (worldPositionStays) {
        setPositionAndRotation(worldPos, worldRot);
        // Local scale is the old world scale divided per axis by the new parent's: 2 under a
        // parent of 4 gives 0.5. Where the parent's axis is practically zero, the world value is
        // taken undivided, avoiding infinities.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
        poseChanged();
    }
    owner_->onParentChanged();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    poseChanged(kMoved);
}

// The bit is cleared only after the parent's rotation has been read, which clears the same bit
// above. A clean transform under a stale ancestor would miss the ancestor's next change, as
// marking stops at the stale one. The other world getters follow the same order.
Quat Transform::rotation() const {
    if (!(stale_ & kRotationStale)) return worldRotation_;
    Quat q = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    if (keepsWorldValues()) {
        worldRotation_ = q;
        stale_ &= uint8_t(~kRotationStale);
    }
    return q;
}

void Transform::setRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    poseChanged(kTurned);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    if (!(stale_ & kScaleStale)) return worldScale_;
    Vec3 s = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    if (keepsWorldValues()) {
        worldScale_ = s;
        stale_ &= uint8_t(~kScaleStale);
    }
    return s;
}

// A root composes onto the default pose (zero position, identity rotation, scale one), so it takes
// the same path as a child and ends up with its local values.
Transform::ComposedPose Transform::composedPose() const {
    if (!(stale_ & kComposedStale)) return composed_;
    const ComposedPose p = composedFrom(parent_ ? parent_->composedPose() : ComposedPose{});
    if (keepsWorldValues()) {
        composed_ = p;
        stale_ &= uint8_t(~kComposedStale);
    }
    return p;
}

Mat4 Transform::localToWorldMatrix() const {
    if (!(stale_ & kMatrixStale)) return worldMatrix_;
    Mat4 local = trsMatrix(localPosition_, localRotation_, localScale_);
    Mat4 m = parent_ ? parent_->localToWorldMatrix() * local : local;
    if (keepsWorldValues()) {
        worldMatrix_ = m;
        stale_ &= uint8_t(~kMatrixStale);
    }
    return m;
}

// The inverse is not kept: each call inverts the matrix again, as does each
// inverseTransformPoint() and each setPosition() on a transform with a parent.
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// With w = 0 the translation drops out while rotation and scale still apply; transformDirection()
// only rotates.
Vec3 Transform::transformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(const Vec3& euler, bool worldSpace) {
    Quat r = quatFromEuler(euler);
    if (worldSpace) {
        setRotation(r * rotation());
    } else {
        // Multiplying on the right turns about the transform's own axes, on the left (above) about
        // the world's. Normalizing keeps rounding errors from building up over many small turns.
        localRotation_ = glm::normalize(localRotation_ * r);
        poseChanged(kTurned);
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at practically the same point gives no direction to face, so the rotation stays as
    // it was.
    if (glm::length(d) < 1e-9f) return;
    setRotation(lookRotation(d, up));
}

}  // namespace engine
