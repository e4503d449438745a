/*
 * Maps a kind of death to an effect template and draws the instances from the keyed pool. At
 * start, flagged entries are created and handed back, so that SetTrigger can later reuse them.
 * SetTrigger finds the entry, takes an instance, places it and then triggers it; this class does
 * not hand played effects back.
 */
#include "toolkit/combat/particle_system_manager.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "toolkit/combat/particle_trigger.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {

using Item = ParticlePersonDeadItem<PersonDeadType>;
const auto kItem = engine::Registrar<Item>("ParticlePersonDeadItem")
                       .field("type", &Item::type)
                       .field("Obj", &Item::Obj)
                       .field("defaultCreate", &Item::defaultCreate)
                       .field("defaultCount", &Item::defaultCount);
const auto kRegistration =
    engine::Registrar<ParticleSystemManager>("ParticleSystemManager")
        .field("PSPersonDeadItems", &ParticleSystemManager::PSPersonDeadItems);

}  // namespace

void ParticleSystemManager::onStart() {
    DictPool* pool = DictPool::Require("ParticleSystemManager");
    if (!pool) return;
    // Take every instance before handing any back, so each entry makes its full count.
    std::vector<engine::SceneObject*> warm;
    for (const Item& item : PSPersonDeadItems) {
        if (!item.defaultCreate) continue;
        // The list is shared by the entries; without clearing, instances already returned would be
        // handed back again.
        warm.clear();
        for (int i = 0; i < item.defaultCount; ++i) {
            if (engine::SceneObject* o = pool->Create(item.Obj, &transform(), false, true)) {
                warm.push_back(o);
            }
        }
        pool->Destroy(warm, false, false);
    }
}

void ParticleSystemManager::SetTrigger(PersonDeadType psName, const engine::Vec3& position,
                                       std::optional<engine::Vec3> rotation) {
    auto item = std::find_if(PSPersonDeadItems.begin(), PSPersonDeadItems.end(),
                             [&](const Item& i) { return i.type == psName; });
    if (item == PSPersonDeadItems.end()) return;
    DictPool* pool = DictPool::Require("ParticleSystemManager");
    if (!pool) return;
    engine::SceneObject* effect = pool->Create(item->Obj, &transform(), false, true);
    if (!effect) return;
    // Placed before triggering, so the particles start at the new position and not where the
    // instance was before.
    effect->transform().setPosition(position);
    // Without a rotation the effect keeps the orientation it has when the pool delivers it.
    if (rotation) effect->transform().setEulerAngles(*rotation);
    if (auto* trigger = effect->getComponent<IParticleTrigger>()) trigger->TriggerParticle();
}

}  // namespace Tamsel
