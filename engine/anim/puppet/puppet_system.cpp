/*
 * Hooks two runtime slots and passes each physics step on to the registered puppets, held by
 * handle so that a destroyed one drops out.
 */
#include "engine/anim/puppet/puppet_system.h"

#include "engine/anim/puppet/puppet.h"

namespace engine {

PuppetSystem::PuppetSystem(Runtime& rt) : rt_(rt) {
    rt.addSlotHandler(Slot::PuppetsBeforeStep, "PuppetSystem", [this] { beforeStep(); });
    rt.addSlotHandler(Slot::PuppetsAfterStep, "PuppetSystem", [this] { afterStep(); });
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
    // A puppet may have gone since beforeStep pruned the list, so every handle is tested again
    // before use.
    for (auto& h : puppets_) {
        if (h && h->isActiveAndEnabled())
            static_cast<Puppet*>(h.get())->afterStep(rt_.time().fixedDeltaTime);
    }
}

}  // namespace engine
