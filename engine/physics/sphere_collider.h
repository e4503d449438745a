#pragma once
#include "engine/physics/collider.h"

namespace engine {

// The radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0)) : radius_(radius) {
        setCenter(center);
    }

    float radius() const { return radius_; }
    void setRadius(float r);

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    float shapeVolume() const override;
    Vec3 closestPointInShape(const Vec3& p) const override;

  private:
    float radius_ = 0.5f;
    float builtRadius_ = 0.5f;
};

}  // namespace engine
