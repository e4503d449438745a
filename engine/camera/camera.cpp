#include "engine/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"

namespace engine {

Camera* Camera::main(Runtime& rt) {
    // Asked every physics step and every frame: read the kept list of cameras in place.
    if (Camera* tagged = rt.findWhere<Camera>([](const Camera* c) {
            return c->isActiveAndEnabled() && c->object().compareTag("MainCamera");
        }))
        return tagged;
    return rt.findWhere<Camera>([](const Camera* c) { return c->isActiveAndEnabled(); });
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The world is left-handed (+x right, +z forward) and GL's view space right-handed:
    // mirroring x keeps world +x on the right of the screen (renderers flip the front face).
    Vec3 eye = t.position();
    return glm::scale(Mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

bool Camera::worldToScreen(const Vec3& world, float width, float height, Vec2& out) const {
    Vec4 clip = projectionMatrix(width / height) * viewMatrix() * Vec4(world, 1);
    if (clip.w <= 1e-6f) return false;
    Vec3 ndc = Vec3(clip) / clip.w;
    out = {(ndc.x * 0.5f + 0.5f) * width, (1 - (ndc.y * 0.5f + 0.5f)) * height};
    return true;
}

void Camera::screenRay(Vec2 pixel, float width, float height, Vec3& origin, Vec3& direction) const {
    Mat4 inv = glm::inverse(projectionMatrix(width / height) * viewMatrix());
    float x = pixel.x / width * 2 - 1, y = 1 - pixel.y / height * 2;
    Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
    origin = Vec3(a) / a.w;
    direction = glm::normalize(Vec3(b) / b.w - origin);
}

}  // namespace engine
