/*
 * Ties the humanoid to the weapon below it: at start the holder passes itself to the weapon, and
 * through it the interaction system and body renderer on its own object can be reached. The muzzle
 * flash bursts once per Fire call.
 */
#include "examples/combat/showcase_holder.h"

#include "engine/anim/ik/interaction_system.h"
#include "engine/assets/registrar.h"
#include "toolkit/combat/weapon.h"

namespace Tamsel {

namespace {
const auto kHolder = engine::Registrar<ShowcaseHolder>("ShowcaseHolder");
const auto kFlash = engine::Registrar<ShowcaseMuzzleFlash>("ShowcaseMuzzleFlash");
}  // namespace

engine::InteractionSystem* ShowcaseHolder::GetInteractionSystem() {
    return getComponent<engine::InteractionSystem>();
}

engine::Renderer* ShowcaseHolder::GetBody() {
    return getComponent<engine::Renderer>();
}

void ShowcaseHolder::onStart() {
    if (Weapon* weapon = object().getComponentInChildren<Weapon>()) weapon->Wear(this);
}

void ShowcaseMuzzleFlash::Fire(engine::Renderer* body) {
    engine::ParticleSystem* sparks = getComponent<engine::ParticleSystem>();
    if (!sparks) return;
    if (engine::Material* m = body ? body->sharedMaterial() : nullptr) {
        // The mix keeps 30% of the body colour: a red of 0.25 becomes 0.25 * 0.3 + 1 * 0.7 =
        // 0.775. With no body or material the previous colour stays.
        sparks->main.startColor = glm::mix(m->color, engine::Color(1, 0.9f, 0.5f, 1), 0.7f);
    }
    sparks->emit(12);
}

}  // namespace Tamsel
