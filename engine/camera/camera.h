#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RenderTexture;

// A rendering viewpoint. The one tagged "MainCamera" (or the first enabled one) is the main
// camera that the window draws and input reads its yaw from.
class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearClip = 0.1f;
    float farClip = 500;
    Color backgroundColor{0.55f, 0.7f, 0.85f, 1};
    // Set: the camera draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    static Camera* main(Runtime& rt);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // World point to screen pixels (origin top-left); false when behind the camera.
    bool worldToScreen(const Vec3& world, float width, float height, Vec2& out) const;
    // A ray through a screen pixel.
    void screenRay(Vec2 pixel, float width, float height, Vec3& origin, Vec3& direction) const;
};

}  // namespace engine
