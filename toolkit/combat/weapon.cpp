/*
 * Holds what a worn weapon needs before it can act: Start checks the setting, sizes the per-barrel
 * countdowns and takes the parent as the body to turn, while Wear links a holder and sends its
 * hands to the grips. Start and Wear size the countdowns by the same rule, so either may run
 * first.
 */
#include "toolkit/combat/weapon.h"

#include "engine/anim/ik/interaction_system.h"
#include "engine/assets/registrar.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "toolkit/core/ik_extensions.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/core/transform_extensions.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<Weapon>("Weapon")
                               .field("setting", &Weapon::setting)
                               .field("leftHandTarget", &Weapon::leftHandTarget)
                               .field("rightHandTarget", &Weapon::rightHandTarget)
                               .field("myTrigger", &Weapon::myTrigger)
                               .field("audioClips", &Weapon::audioClips)
                               .field("AudioVolume", &Weapon::AudioVolume);
}  // namespace

void Weapon::Start() {
    if (!setting) {
        // Named after its object so that the designer finds it; the setting is empty.
        engine::Log::error(object().name() + " no setting ");
        return;
    }
    ready_ = true;
    // Below zero means ready, so a barrel fires on its first frame with a target. A negative count
    // is raised to 0, as the cast would otherwise turn it into a huge size.
    interval.assign(static_cast<size_t>(std::max(0, setting->lockTargetCount)), -1.0f);
    lookBody = transform().parent();
}

void Weapon::Wear(IWeaponHolder* t) {
    if (!t) {
        engine::Log::info(TamselStringExtensions::AddColor("Empty Holder", glm::vec3(1, 0, 1)));
        holder = nullptr;
        return;
    }
    holder = t;
    // Wearing clears any countdown still running, so a weapon that changes hands can fire at once.
    interval.assign(setting ? static_cast<size_t>(std::max(0, setting->lockTargetCount)) : 0, 0.0f);
    using TamselPluginsExtensions::TouchTo;
    engine::InteractionSystem* ik = t->GetInteractionSystem();
    TouchTo(leftHandTarget.get(), engine::FullBodyEffector::LeftHand, ik, 0.1f);
    TouchTo(rightHandTarget.get(), engine::FullBodyEffector::RightHand, ik, 0.1f);
}

void Weapon::PlayAudio() {
    if (audioClips.empty()) return;
    const auto& clip = audioClips[static_cast<size_t>(
        engine::Random::range(0, static_cast<int>(audioClips.size())))];
    runtime().system<engine::AudioSystem>().playClipAtPoint(clip, transform().position(),
                                                            AudioVolume);
}

void Weapon::SetDefault() {
    myTrigger = getComponent<engine::SphereCollider>();
    if (myTrigger) myTrigger->setTrigger(true);
    for (auto [name, field] : {std::pair{"leftHandTarget", &leftHandTarget},
                               std::pair{"rightHandTarget", &rightHandTarget}}) {
        // Fills only empty grips, so one assigned by hand survives; the child must bear exactly
        // the field's name.
        if (!*field) *field = TamselExtensions::FindChildByName(transform(), name);
    }
}

}  // namespace Tamsel
