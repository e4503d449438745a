// What level files may say about particle systems.
#include "engine/assets/registrar.h"
#include "engine/particles/particle_system.h"

namespace engine {
namespace {

// The strings are the spellings used in level files, so renaming one breaks files that contain it.
// runStopAction() acts on the value; Disable and Destroy affect the whole object, not just the
// system.
const EnumRegistrar<ParticleStopAction> kStopActions("ParticleStopAction",
                                                     {{"None", ParticleStopAction::None},
                                                      {"Disable", ParticleStopAction::Disable},
                                                      {"Destroy", ParticleStopAction::Destroy},
                                                      {"Callback", ParticleStopAction::Callback}});
// Particles are stored in world space either way; Local makes simulate() move them along with the
// emitter each step.
const EnumRegistrar<ParticleSimulationSpace> kSpaces("ParticleSimulationSpace",
                                                     {{"Local", ParticleSimulationSpace::Local},
                                                      {"World", ParticleSimulationSpace::World}});
// Read by drawShape() for every new particle, so a change affects only particles emitted
// afterwards.
const EnumRegistrar<ParticleShapeKind> kShapes("ParticleShapeKind",
                                               {{"Point", ParticleShapeKind::Point},
                                                {"Sphere", ParticleShapeKind::Sphere},
                                                {"Cone", ParticleShapeKind::Cone}});

// Equal min and max give a constant without drawing a random number.
const auto kRange = Registrar<ParticleRange>("ParticleRange")
                        .field("min", &ParticleRange::min)
                        .field("max", &ParticleRange::max);

// The start values are copied into each particle at birth, whereas gravityModifier and
// maxParticles are read as the system runs. A looping duration below a millisecond is raised to
// that by emitOverTime().
const auto kMain = Registrar<ParticleMainModule>("ParticleMainModule")
                       .field("duration", &ParticleMainModule::duration)
                       .field("loop", &ParticleMainModule::loop)
                       .field("playOnAwake", &ParticleMainModule::playOnAwake)
                       .field("startLifetime", &ParticleMainModule::startLifetime)
                       .field("startSpeed", &ParticleMainModule::startSpeed)
                       .field("startSize", &ParticleMainModule::startSize)
                       .field("startColor", &ParticleMainModule::startColor)
                       .field("gravityModifier", &ParticleMainModule::gravityModifier)
                       .field("maxParticles", &ParticleMainModule::maxParticles)
                       .field("simulationSpace", &ParticleMainModule::simulationSpace)
                       .field("stopAction", &ParticleMainModule::stopAction);

// The time counts from the start of a cycle, in seconds. A burst set later than the cycle's
// duration is not reached.
const auto kBurst = Registrar<ParticleBurst>("ParticleBurst")
                        .field("time", &ParticleBurst::time)
                        .field("count", &ParticleBurst::count);

// With enabled off, neither the rate nor the bursts emit, yet the cycle still advances and a
// system that does not loop still ends.
const auto kEmission = Registrar<ParticleEmissionModule>("ParticleEmissionModule")
                           .field("enabled", &ParticleEmissionModule::enabled)
                           .field("rateOverTime", &ParticleEmissionModule::rateOverTime)
                           .field("bursts", &ParticleEmissionModule::bursts);

// Point uses neither number, Sphere uses only radius, and Cone uses both, with angle in degrees.
const auto kShape = Registrar<ParticleShapeModule>("ParticleShapeModule")
                        .field("kind", &ParticleShapeModule::kind)
                        .field("angle", &ParticleShapeModule::angle)
                        .field("radius", &ParticleShapeModule::radius);

// Turning sendCollisionMessages off silences the listeners only; hits still bounce particles and
// are still recorded for getCollisionEvents().
const auto kCollision =
    Registrar<ParticleCollisionModule>("ParticleCollisionModule")
        .field("enabled", &ParticleCollisionModule::enabled)
        .field("collidesWith", &ParticleCollisionModule::collidesWith)
        .field("bounce", &ParticleCollisionModule::bounce)
        .field("dampen", &ParticleCollisionModule::dampen)
        .field("lifetimeLoss", &ParticleCollisionModule::lifetimeLoss)
        .field("sendCollisionMessages", &ParticleCollisionModule::sendCollisionMessages);

// Both are factors on the start values, so 1 leaves size or opacity unchanged through life and 0
// shrinks or fades it away.
const auto kLifetime = Registrar<ParticleLifetimeModule>("ParticleLifetimeModule")
                           .field("endSize", &ParticleLifetimeModule::endSize)
                           .field("endAlpha", &ParticleLifetimeModule::endAlpha);

// The keys follow the member names, not the type names: the lifetime module is found under
// overLifetime.
const auto kSystem = Registrar<ParticleSystem>("ParticleSystem")
                         .field("main", &ParticleSystem::main)
                         .field("emission", &ParticleSystem::emission)
                         .field("shape", &ParticleSystem::shape)
                         .field("collision", &ParticleSystem::collision)
                         .field("overLifetime", &ParticleSystem::overLifetime);

}  // namespace
}  // namespace engine
