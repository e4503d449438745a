#pragma once
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class ParticleSystem;
class SceneObject;

// Where a particle met a collider during the last step.
struct ParticleCollisionEvent {
    Vec3 intersection{0};
    Vec3 normal{0};
    Vec3 velocity{0};  // of the particle as it arrived
    Handle<Collider> collider;
};

// Implemented by components on a system's object whose stop action is Callback: told once
// the system has stopped and its last particle has died.
class ParticleStopListener {
  public:
    virtual ~ParticleStopListener() = default;
    virtual void onParticleSystemStopped(ParticleSystem& system) = 0;
};

// Implemented by components that want to hear of particle hits: on the system's object
// (`other` is the object hit) and on the object hit (`other` is the system's object). The
// records themselves come from ParticleSystem::getCollisionEvents.
class ParticleCollisionListener {
  public:
    virtual ~ParticleCollisionListener() = default;
    virtual void onParticleCollision(SceneObject& other) = 0;
};

}  // namespace engine
