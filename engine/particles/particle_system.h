#pragma once
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_listeners.h"
#include "engine/particles/particle_modules.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Emits, moves and retires particles. The particle service steps every live system once a
// frame, after the tweens, in scaled time. Particles keep simulating while the system is
// stopped; it is alive while it emits or has particles. A played system that stops (by
// stop() or at the end of a non-looping cycle) and has lost its last particle is finished:
// it runs its stop action once.
class ParticleSystem : public Component {
  public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleCollisionModule collision;
    ParticleLifetimeModule overLifetime;

    // Starts a cycle from its beginning; a playing system goes on as it is.
    void play();
    void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void clear();
    // New particles now, whether or not the system plays (up to maxParticles).
    void emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    float playbackTime() const { return cycleTime_; }

    // The hits of the last step on the given object's colliders; returns how many. out is
    // cleared first.
    int getCollisionEvents(const SceneObject& other,
                           std::vector<ParticleCollisionEvent>& out) const;

    // Advances the system by dt seconds. The particle service calls it every frame.
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;

  private:
    void carryWithEmitter();
    void ageAndMove(float dt);
    bool collide(Particle& p, const Vec3& from, const Vec3& to);
    void emitOverTime(float dt);
    void spawn(int count);
    void finishIfDone();
    void dispatchCollisions();
    void runStopAction();

    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> hits_;
    std::vector<Handle<SceneObject>> hitObjects_;  // in first-hit order
    std::vector<bool> burstsDone_;
    Mat4 lastEmitterMatrix_{1};
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the emission rate
    bool playing_ = false;
    bool emitting_ = false;
    bool stopPending_ = false;  // stopped emitting; finishes when the last particle dies
};

}  // namespace engine
