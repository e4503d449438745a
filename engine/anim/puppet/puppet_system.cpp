#include "engine/anim/puppet/puppet_system.h"

#include "engine/anim/puppet/puppet.h"
#include "engine/physics/physics_world.h"

namespace engine {

PuppetSystem::PuppetSystem(Runtime& rt) : rt_(rt) {
    // The world first, so that its step handler runs before ours in the same phase.
    rt.system<PhysicsWorld>();
    rt.addPhaseHandler(Phase::Motors, [this] {
        FrameProfile::Scope scope(rt_.profile(), ProfileSection::Puppet);
        beforeStep();
    });
    rt.addPhaseHandler(Phase::PhysicsWorld, [this] {
        FrameProfile::Scope scope(rt_.profile(), ProfileSection::Puppet);
        afterStep();
    });
}

void PuppetSystem::add(Puppet& puppet) {
    puppets_.push_back(Handle<Component>(&puppet));
}

void PuppetSystem::beforeStep() {
    std::erase_if(puppets_, [](const Handle<Component>& h) { return !h; });
    const float dt = rt_.time().fixedDeltaTime;
    for (auto& h : puppets_) {
        if (h->isActiveAndEnabled()) static_cast<Puppet*>(h.get())->beforeStep(dt);
    }
}

void PuppetSystem::afterStep() {
    for (auto& h : puppets_) {
        if (h && h->isActiveAndEnabled())
            static_cast<Puppet*>(h.get())->afterStep(rt_.time().fixedDeltaTime);
    }
}

}  // namespace engine
