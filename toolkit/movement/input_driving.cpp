/*
 * Turns stick axes into movement input relative to the camera's heading, with helpers for the yaw
 * and for full-length deflection.
 */
#include "toolkit/movement/input_driving.h"

#include "engine/camera/camera.h"

namespace Tamsel::InputDriving {

float MainCameraYaw(engine::Runtime& rt) {
    engine::Camera* cam = engine::Camera::main(rt);
    return cam ? cam->transform().eulerAngles().y : 0.0f;
}

PlayerCharacterInputs YawRelative(float h, float v, float yawDegrees) {
    // The factor turns degrees into radians. With h = 0, v = 1 and a yaw of 90, forward (0, 0, 1)
    // becomes (1, 0, 0), so the record asks for right 1, forward 0.
    engine::Vec3 w = glm::angleAxis(yawDegrees * 0.017453292f, engine::kUp) * engine::Vec3(h, 0, v);
    PlayerCharacterInputs r;
    r.MoveAxisForward = w.z;
    r.MoveAxisRight = w.x;
    r.CameraRotation = engine::identityQuat();
    return r;
}

engine::Vec2 Normalize(engine::Vec2 axes) {
    float l = glm::length(axes);
    // (0.3, 0.4) becomes (0.6, 0.8); a stick at rest stays zero and is not divided by its length.
    return l <= 0.00001f ? engine::Vec2(0) : axes / l;
}

}  // namespace Tamsel::InputDriving
