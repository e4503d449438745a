#include "toolkit/combat/weapon.h"

#include "engine/anim/ik/interaction_system.h"
#include "engine/assets/registrar.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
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
    interval.assign(barrelCount(), -1.0f);
    lookBody = transform().parent();
}

size_t Weapon::barrelCount() const {
    return setting ? static_cast<size_t>(std::max(0, setting->lockTargetCount)) : 0;
}

void Weapon::Wear(IWeaponHolder* t) {
    if (!t) {
        engine::Log::info(TamselStringExtensions::AddColor("Empty Holder", glm::vec3(1, 0, 1)));
        holder = nullptr;
        return;
    }
    holder = t;
    interval.assign(barrelCount(), 0.0f);
    using TamselPluginsExtensions::TouchTo;
    engine::InteractionSystem* ik = t->GetInteractionSystem();
    TouchTo(leftHandTarget.get(), engine::FullBodyEffector::LeftHand, ik, 0.1f);
    TouchTo(rightHandTarget.get(), engine::FullBodyEffector::RightHand, ik, 0.1f);
}

void Weapon::PlayAudio() {
    runtime().system<engine::AudioSystem>().playOneOf(audioClips, transform().position(),
                                                      AudioVolume);
}

void Weapon::SetDefault() {
    myTrigger = getComponent<engine::SphereCollider>();
    if (myTrigger) myTrigger->setTrigger(true);
    for (auto [name, field] : {std::pair{"leftHandTarget", &leftHandTarget},
                               std::pair{"rightHandTarget", &rightHandTarget}}) {
        if (!*field) *field = TamselExtensions::FindChildByName(transform(), name);
    }
}

}  // namespace Tamsel
