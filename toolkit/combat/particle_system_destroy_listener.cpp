/*
 * Returns a finished effect to the pool: onStart asks the particle system to report its stop, and
 * the callback then hands the object over.
 */
#include "toolkit/combat/particle_system_destroy_listener.h"

#include "engine/assets/registrar.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {
const auto kRegistration =
    engine::Registrar<ParticleSystemDestroyListener>("ParticleSystemDestroyListener")
        .field("ps", &ParticleSystemDestroyListener::ps);
}  // namespace

void ParticleSystemDestroyListener::onStart() {
    engine::ParticleSystem* system = ps.get();
    if (!system) return;
    _main = &system->main;
    // The stop callback depends on this action; with another one, the object would not come back.
    _main->stopAction = engine::ParticleStopAction::Callback;
}

void ParticleSystemDestroyListener::onParticleSystemStopped(engine::ParticleSystem&) {
    if (DictPool* pool = DictPool::Require("ParticleSystemDestroyListener")) {
        pool->Destroy(&object(), false, false);
    }
}

}  // namespace Tamsel
