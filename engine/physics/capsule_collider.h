#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one of the object's axes (direction 0 = x, 1 = y, 2 = z). The height is
// the full length, caps included; a height below twice the radius gives a sphere. The
// height scales with the axis, the radius with the larger of the two other axes.
class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vec3& center = Vec3(0))
        : radius_(radius),
          height_(height),
          direction_(direction < 0 || direction > 2 ? 1 : direction) {
        setCenter(center);
    }

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    // Centres of the two end spheres in world space.
    void worldSegment(Vec3& bottom, Vec3& top) const;

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    float shapeVolume() const override;
    Vec3 closestPointInShape(const Vec3& p) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    float builtRadius_ = 0.5f;
    float builtHalfSegment_ = 0.5f;  // half the distance between the end sphere centres
};

}  // namespace engine
