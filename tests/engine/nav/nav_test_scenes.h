#pragma once
#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_world.h"

namespace navtest {

using engine::Vec3;

// A floor slab whose top lies at y = 0 over [x0, x1] x [z0, z1].
inline void addFloor(engine::NavGeometry& g, float x0, float z0, float x1, float z1, int area = 0) {
    g.addBox(Vec3((x0 + x1) * 0.5f, -0.1f, (z0 + z1) * 0.5f),
             Vec3((x1 - x0) * 0.5f, 0.1f, (z1 - z0) * 0.5f), engine::identityQuat(), area);
}

// A wall 2 high standing on the floor over [x0, x1] x [z0, z1].
inline void addWall(engine::NavGeometry& g, float x0, float z0, float x1, float z1) {
    g.addBox(Vec3((x0 + x1) * 0.5f, 1.0f, (z0 + z1) * 0.5f),
             Vec3((x1 - x0) * 0.5f, 1.0f, (z1 - z0) * 0.5f));
}

// The L: a 10 x 4 leg along x and a 4 x 6 leg along z from its left end. Area 64, border 40.
inline engine::NavGeometry lFloor() {
    engine::NavGeometry g;
    addFloor(g, 0, 0, 10, 4);
    addFloor(g, 0, 4, 4, 10);
    return g;
}

// A runtime with its navigation world and helpers to place agents and run until done.
struct NavScene {
    engine::Runtime rt;
    engine::NavWorld& nav = rt.system<engine::NavWorld>();

    engine::NavAgent* spawnAgent(const std::string& name, const Vec3& at, float speed = 3.5f,
                                 float radius = 0.2f) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setPosition(at);
        auto* agent = o->addComponent<engine::NavAgent>();
        agent->speed = speed;
        agent->radius = radius;
        agent->angularSpeed = 360.0f;
        return agent;
    }

    // Runs 0.02 s frames until done() holds or the time is up; true when it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            rt.frame(0.02f);
            if (done()) return true;
        }
        return false;
    }
};

inline float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest
