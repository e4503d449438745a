/*
 * Full edge lengths are kept apart from the built half extents, since a new size counts only once
 * the shape is rebuilt.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0)) : size_(size) {
        setCenter(center);
    }

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    float shapeVolume() const override;
    Vec3 closestPointInShape(const Vec3& p) const override;

  private:
    Vec3 size_{1, 1, 1};
    // Includes the world scale, which size_ does not.
    Vec3 halfExtents_{0.5f};  // of the built shape
};

}  // namespace engine
