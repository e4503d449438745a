/*
 * Simulates one emitter and reports its hits and its end to listeners. A step carries, ages and
 * moves the particles, emits new ones, and only then calls out, since listeners may disable or
 * destroy the system. Particles are held in world space, and the hit lists cover just the latest
 * step. emitting_ ends when emission does, while playing_ lasts until the final particle has died;
 * stopPending_ marks the wait between them. Enabling registers the system with ParticleWorld, and
 * disabling removes it and discards its state.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr float kMinLoopDuration = 1e-3f;  // a looping cycle of zero length would never end
constexpr float kSurfaceOffset = 1e-3f;    // keeps a bounced particle off the surface it hit

// Start point and direction of a new particle in the emitter's own space.
void drawShape(const ParticleShapeModule& shape, Vec3& position, Vec3& direction) {
    switch (shape.kind) {
        case ParticleShapeKind::Point:
            position = Vec3(0);
            direction = kForward;
            return;
        case ParticleShapeKind::Sphere: {
            position = Random::insideUnitSphere() * shape.radius;
            float l = glm::length(position);
            // A point almost at the centre has no reliable outward direction, so a random one is
            // used instead of dividing by nearly zero.
            direction = l > 1e-5f ? position / l : Random::onUnitSphere();
            return;
        }
        case ParticleShapeKind::Cone: {
            // Uniform over the disc; a particle further out leans further out, so the spray
            // opens like the cone it comes from.
            float phi = Random::range(0.0f, glm::two_pi<float>());
            // Area grows with the square of the radius, so the root evens out the density: a
            // random 0.25 gives t 0.5, putting a quarter of the particles inside half the radius.
            // At an angle of 25 degrees that particle leans 12.5.
            float t = std::sqrt(Random::value());
            float theta = glm::radians(shape.angle) * t;
            position = Vec3(std::cos(phi), std::sin(phi), 0) * (t * shape.radius);
            direction = Vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                             std::cos(theta));
            return;
        }
    }
}

// Calls every component of the object that implements the listener interface. The list is
// taken first and each listener is skipped once destroyed, since one may remove another.
template <class Listener, class Call>
void notifyListeners(SceneObject& object, Call call) {
    std::vector<Handle<Component>> listeners;
    for (Listener* l : object.getComponents<Listener>()) {
        // The listener interfaces do not derive from Component, so the cast goes across the object
        // to get something a handle can track.
        listeners.emplace_back(dynamic_cast<Component*>(l));
    }
    for (const Handle<Component>& h : listeners) {
        if (Component* c = h.get()) call(*dynamic_cast<Listener*>(c));
    }
}

}  // namespace

float ParticleRange::draw() const {
    return min == max ? min : Random::range(min, max);
}

void ParticleSystem::play() {
    // Does nothing while emitting. After a stop with particles still alive it starts a new cycle,
    // keeps those particles and cancels the pending stop action.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    stopPending_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    burstsDone_.assign(emission.bursts.size(), false);
}

void ParticleSystem::stop(ParticleStopBehavior behavior) {
    if (emitting_) {
        emitting_ = false;
        // The stop action is not run here; a later simulate() runs it once no particles are left.
        // A second stop() does not queue it again.
        stopPending_ = playing_;
    }
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    if (count > 0) spawn(count);
}

int ParticleSystem::getCollisionEvents(const SceneObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const ParticleCollisionEvent& e : hits_) {
        // Hits on colliders destroyed since the step resolve to null and are left out.
        Collider* c = e.collider.get();
        if (c && &c->object() == &other) out.push_back(e);
    }
    return static_cast<int>(out.size());
}

void ParticleSystem::simulate(float dt) {
    // Events can be read until the next step begins.
    hits_.clear();
    hitObjects_.clear();
    if (main.simulationSpace == ParticleSimulationSpace::Local) carryWithEmitter();
    ageAndMove(dt);
    if (emitting_) emitOverTime(dt);

    // Listeners may switch this system off or hand its object back to a pool; what comes
    // after only runs while it is still live.
    Handle<Component> self(this);
    dispatchCollisions();
    if (self && isActiveAndEnabled()) finishIfDone();
}

void ParticleSystem::carryWithEmitter() {
    Mat4 now = transform().localToWorldMatrix();
    if (now != lastEmitterMatrix_ && !particles_.empty()) {
        // Takes a point out of the emitter's previous space and into its present one: if the
        // emitter went from x 2 to x 5, a particle at x 3 ends up at x 6.
        Mat4 delta = now * glm::inverse(lastEmitterMatrix_);
        // The upper 3x3 part has no translation, so velocities turn with the emitter but are not
        // shifted by its movement.
        glm::mat3 turn(delta);
        for (Particle& p : particles_) {
            p.position = Vec3(delta * Vec4(p.position, 1));
            p.velocity = turn * p.velocity;
        }
    }
    lastEmitterMatrix_ = now;
}

void ParticleSystem::ageAndMove(float dt) {
    if (particles_.empty()) return;
    Vec3 gravity(0);
    if (main.gravityModifier != 0) {
        PhysicsWorld* world = runtime().findSystem<PhysicsWorld>();
        gravity = (world ? world->gravity() : Vec3(0, -9.81f, 0)) * main.gravityModifier;
    }
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        p.velocity += gravity * dt;
        Vec3 to = p.position + p.velocity * dt;
        // When collide() returns true it has already set the position, so the planned end point
        // must not overwrite it.
        if (!collision.enabled || !collide(p, p.position, to)) p.position = to;
    }
    // Runs after the loop because a hit can also use up a particle's lifetime.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    for (Particle& p : particles_) {
        float age = p.age01();
        // With endSize 0.5, a particle halfway through its life is drawn at 0.75 of its start
        // size.
        p.size = p.startSize * glm::mix(1.0f, overLifetime.endSize, age);
        p.color = p.startColor;
        p.color.w *= glm::mix(1.0f, overLifetime.endAlpha, age);
    }
}

bool ParticleSystem::collide(Particle& p, const Vec3& from, const Vec3& to) {
    Vec3 path = to - from;
    float distance = glm::length(path);
    // Too short a path has no usable direction; false lets the caller make the tiny move
    // unchecked.
    if (distance < 1e-6f) return false;
    RaycastHit hit;
    PhysicsWorld& world = runtime().system<PhysicsWorld>();
    if (!world.raycast(from, path, hit, distance, collision.collidesWith, QueryTriggers::Ignore)) {
        return false;
    }
    // Stored before the bounce changes the velocity, so that listeners see the speed of arrival.
    hits_.push_back({hit.point, hit.normal, p.velocity, Handle<Collider>(hit.collider)});
    Handle<SceneObject> other(&hit.collider->object());
    // Each object is listed once, so its listeners are called once a step however many particles
    // struck it.
    if (std::find(hitObjects_.begin(), hitObjects_.end(), other) == hitObjects_.end()) {
        hitObjects_.push_back(other);
    }

    // Reflect the part of the velocity going into the surface, scaled by bounce.
    float into = glm::dot(p.velocity, hit.normal);
    // A negative value means moving into the surface. Falling at -4 onto a floor with bounce 0.5
    // adds 6 and leaves +2; bounce 0 leaves only the motion along the surface.
    if (into < 0) p.velocity -= (1 + collision.bounce) * into * hit.normal;
    p.velocity *= 1 - collision.dampen;
    p.position = hit.point + hit.normal * kSurfaceOffset;
    // A loss of 0.25 on a 4 second particle takes 1 second per hit.
    p.remainingLifetime -= collision.lifetimeLoss * p.startLifetime;
    return true;
}

void ParticleSystem::emitOverTime(float dt) {
    // Without looping a zero duration is allowed: one pass fires the bursts at time 0 and emission
    // ends.
    float duration = main.loop ? std::max(main.duration, kMinLoopDuration) : main.duration;
    float remaining = dt;
    // Bursts may have been edited since play().
    burstsDone_.resize(emission.bursts.size(), false);
    // One pass per cycle the frame touches, so bursts and the rate follow cycle boundaries.
    for (;;) {
        // Stops at the cycle's end: at 4.9 of 5 seconds a step of 0.3 covers 0.1, and the next
        // pass spends the other 0.2 in a new cycle.
        float span = std::clamp(duration - cycleTime_, 0.0f, remaining);
        float end = cycleTime_ + span;
        if (emission.enabled) {
            for (size_t i = 0; i < emission.bursts.size(); ++i) {
                if (!burstsDone_[i] && emission.bursts[i].time <= end) {
                    burstsDone_[i] = true;
                    spawn(emission.bursts[i].count);
                }
            }
            // Fractions carry over between steps. At 10 per second and steps of 0.016 each adds
            // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
            rateCarry_ += emission.rateOverTime * span;
            int owed = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(owed);
            spawn(owed);
        }
        cycleTime_ = end;
        remaining -= span;
        if (cycleTime_ < duration) return;
        if (!main.loop) {
            emitting_ = false;
            stopPending_ = true;
            return;
        }
        cycleTime_ = 0;
        burstsDone_.assign(emission.bursts.size(), false);
        // When the cycle and the step end together, bursts at time 0 of the new cycle wait for the
        // next step.
        if (remaining <= 0) return;
    }
}

void ParticleSystem::spawn(int count) {
    // Particles beyond the limit are dropped, not owed: with 998 alive and a limit of 1000, a
    // burst of 30 adds 2.
    int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    Mat4 toWorld = transform().localToWorldMatrix();
    Quat turn = transform().rotation();
    for (int i = 0; i < count; ++i) {
        Vec3 local(0), direction = kForward;
        drawShape(shape, local, direction);
        Particle p;
        p.position = Vec3(toWorld * Vec4(local, 1));
        // Only the rotation is applied, so scaling the emitter spreads the start points but does
        // not change the speed.
        p.velocity = turn * direction * main.startSpeed.draw();
        p.startLifetime = p.remainingLifetime = main.startLifetime.draw();
        p.startSize = p.size = main.startSize.draw();
        p.startColor = p.color = main.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::finishIfDone() {
    if (!stopPending_ || !particles_.empty()) return;
    // Both flags are cleared before the action, so a listener that calls play() has its new cycle
    // left intact.
    stopPending_ = false;
    playing_ = false;
    runStopAction();
}

void ParticleSystem::dispatchCollisions() {
    if (!collision.sendCollisionMessages || hitObjects_.empty()) return;
    Handle<Component> self(this);
    Handle<SceneObject> own(&object());
    // Works on a copy because a listener that disables the system makes onDisable() clear
    // hitObjects_ during the loop.
    std::vector<Handle<SceneObject>> hitObjects = hitObjects_;
    for (const Handle<SceneObject>& h : hitObjects) {
        if (!self || !isActiveAndEnabled()) return;
        SceneObject* other = h.get();
        if (!other) continue;
        notifyListeners<ParticleCollisionListener>(
            object(), [&](ParticleCollisionListener& l) { l.onParticleCollision(*other); });
        // Checked again since the first round of listeners may have destroyed either object. A
        // system that hit its own object has already told those listeners.
        if (other == own.get() || !own || !h) continue;
        notifyListeners<ParticleCollisionListener>(
            *other, [&](ParticleCollisionListener& l) { l.onParticleCollision(*own); });
    }
}

void ParticleSystem::runStopAction() {
    switch (main.stopAction) {
        case ParticleStopAction::None:
            return;
        case ParticleStopAction::Disable:
            object().setActive(false);
            return;
        case ParticleStopAction::Destroy:
            runtime().destroy(&object());
            return;
        case ParticleStopAction::Callback:
            notifyListeners<ParticleStopListener>(
                object(), [this](ParticleStopListener& l) { l.onParticleSystemStopped(*this); });
            return;
    }
}

void ParticleSystem::onEnable() {
    runtime().system<ParticleWorld>().add(*this);
    // The first step measures the emitter's movement from here, not from where it was before being
    // disabled.
    lastEmitterMatrix_ = transform().localToWorldMatrix();
    if (main.playOnAwake) play();
}

void ParticleSystem::onDisable() {
    if (ParticleWorld* world = runtime().findSystem<ParticleWorld>()) world->remove(*this);
    particles_.clear();
    hits_.clear();
    hitObjects_.clear();
    // Clearing stopPending_ means that disabling a system never triggers its stop action.
    playing_ = emitting_ = stopPending_ = false;
}

}  // namespace engine
