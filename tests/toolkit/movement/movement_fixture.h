/*
 * Builds small physics scenes for the movement tests: floor, walls, camera and a character with
 * motor, probe and controller. MovementScene holds the runtime that owns these objects, so the
 * returned pointers are good only while the scene lives. Tests feed the character with stick(),
 * advance time with steps() and read the outcome from the motor, the controller or the probe.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/box_collider.h"
#include "toolkit/movement/easy_character_move.h"

namespace movement_test {

using namespace engine;

// Records what the movement controller reports to its character.
struct MoveProbe : Component, Tamsel::IEasyCharacterMove {
    std::vector<float> groundSpeeds;
    std::vector<Vec3> airVelocities;
    // One entry for each reported hit, so the same collider can appear many times.
    std::vector<Collider*> touched;
    int landed = 0, left = 0;
    void OnAir(const Vec3& v) override { airVelocities.push_back(v); }
    void OnGroundSpeed(float r) override { groundSpeeds.push_back(r); }
    void OnCharacterColliderHit(Collider& c) override { touched.push_back(&c); }
    void OnLanded() override { ++landed; }
    void OnLeaveStableGround() override { ++left; }
};

struct MovementScene {
    Runtime rt;

    BoxCollider* floor(float top = 0) {
        SceneObject* o = rt.createObject("Floor");
        // The box is 1 high and its origin is its middle, so half a unit down puts the upper face
        // at top.
        o->transform().setPosition({0, top - 0.5f, 0});
        return o->addComponent<BoxCollider>(Vec3{80, 1, 80});
    }
    BoxCollider* wall(const Vec3& centre, const Vec3& size) {
        SceneObject* o = rt.createObject("Wall");
        o->transform().setPosition(centre);
        return o->addComponent<BoxCollider>(size);
    }
    // A character with a motor, the game-default controller values given, and a probe.
    template <class Move = Tamsel::EasyCharacterMove>
    Move* character(const Vec3& at, MoveProbe** probe = nullptr) {
        SceneObject* o = rt.createObject("Character");
        o->transform().setPosition(at);
        // Motor and probe go on before the controller, so both are there when it is added.
        o->addComponent<CharacterMotor>();
        MoveProbe* p = o->addComponent<MoveProbe>();
        if (probe) *probe = p;
        return o->addComponent<Move>();
    }
    Camera* camera(float yaw) {
        SceneObject* o = rt.createObject("Main Camera");
        o->setTag("MainCamera");
        // The pitch is fixed at 30 degrees, so walking straight also shows that the camera's
        // downward tilt does not matter.
        o->transform().setEulerAngles({30, yaw, 0});
        return o->addComponent<Camera>();
    }
    // 50 steps make one second.
    void steps(int n) { rt.runFrames(n, 0.02f); }
};

// Leaves the camera rotation and the jump flag at their defaults for the caller to fill in.
inline Tamsel::PlayerCharacterInputs stick(float right, float forward) {
    Tamsel::PlayerCharacterInputs in;
    in.MoveAxisRight = right;
    in.MoveAxisForward = forward;
    return in;
}

inline float planarSpeed(const Vec3& v) {
    return glm::length(Vec3(v.x, 0, v.z));
}

}  // namespace movement_test
