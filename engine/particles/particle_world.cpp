/*
 * Keeps a list of particle systems it does not own and steps them from a runtime slot handler. New
 * systems are appended, so stepping follows the order of adding. A removal during a step only
 * blanks its entry, and the step compacts the list once the loop is over.
 */
#include "engine/particles/particle_world.h"

#include <algorithm>

#include "engine/particles/particle_system.h"

namespace engine {

ParticleWorld::ParticleWorld(Runtime& runtime) : runtime_(&runtime) {
    runtime.addSlotHandler(Slot::Particles, "ParticleWorld",
                           [this] { update(runtime_->time().deltaTime); });
}

void ParticleWorld::add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
        systems_.push_back(&system);
    }
}

void ParticleWorld::remove(ParticleSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    // Erasing now would shift later entries down under the running loop, skipping one and leaving
    // its fixed count past the end.
    if (updating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        systems_.erase(it);
    }
}

std::vector<ParticleSystem*> ParticleWorld::systems() const {
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* s : systems_) {
        if (s) out.push_back(s);
    }
    return out;
}

void ParticleWorld::update(float deltaTime) {
    if (systems_.empty()) return;
    updating_ = true;
    // Systems enabled by a listener during this loop start with the next frame.
    size_t count = systems_.size();
    // An index stays valid when add() makes the vector reallocate during the loop.
    for (size_t i = 0; i < count; ++i) {
        if (ParticleSystem* s = systems_[i]) s->simulate(deltaTime);
    }
    updating_ = false;
    if (holes_) {
        std::erase(systems_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
