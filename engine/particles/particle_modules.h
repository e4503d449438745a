#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace engine {

// A value drawn uniformly between two bounds for every new particle; equal bounds give a
// constant.
struct ParticleRange {
    float min = 0;
    float max = 0;

    static ParticleRange constant(float v) { return {v, v}; }
    void setConstant(float v) { min = max = v; }
    float draw() const;
};

// What a system does once it has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

// World: particles stay where they were emitted when the emitter moves. Local: they move
// with it.
enum class ParticleSimulationSpace { Local, World };

// Settings every system has: how long a cycle lasts and what a new particle starts with.
struct ParticleMainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever its object becomes active
    ParticleRange startLifetime = ParticleRange::constant(5);
    ParticleRange startSpeed = ParticleRange::constant(5);
    ParticleRange startSize = ParticleRange::constant(1);
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;  // times the physics world's gravity
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
};

// `count` particles at once when a cycle reaches `time`.
struct ParticleBurst {
    float time = 0;
    int count = 30;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeKind { Point, Sphere, Cone };

// Where new particles start and which way they fly, in the emitter's space. A cone opens
// around the emitter's forward axis from a disc of `radius`; a sphere throws them outward
// from inside a ball of `radius`; a point throws them straight along forward.
struct ParticleShapeModule {
    ParticleShapeKind kind = ParticleShapeKind::Cone;
    float angle = 25;  // degrees, the cone's half-opening
    float radius = 1;
};

// Particles collide with the physics world as points moving along their path.
struct ParticleCollisionModule {
    bool enabled = false;
    LayerMask collidesWith = kAllLayers;
    float bounce = 1;        // how much of the speed into the surface comes back
    float dampen = 0;        // fraction of the speed lost on every hit
    float lifetimeLoss = 0;  // fraction of the start lifetime lost on every hit; 1 kills
    bool sendCollisionMessages = true;
};

// Size and opacity scale from 1 at birth to these values at death, linearly.
struct ParticleLifetimeModule {
    float endSize = 1;
    float endAlpha = 1;
};

}  // namespace engine
