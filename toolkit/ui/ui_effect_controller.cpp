/*
 * Takes UI effects from the shared pool and plays the rising reward effect, which ends by giving
 * its object back to that pool. Create turns an index into a pooled instance. EffectToFlowingToSky
 * is static and works on any effect object it is handed, through a chain in which the end of the
 * rise starts the shake and the shrink, and the end of the shrink returns the object.
 */
#include "toolkit/ui/ui_effect_controller.h"

#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {
const auto kEffects = engine::Registrar<UIEffectController>("UIEffectController")
                          .field("effect", &UIEffectController::effect);
}  // namespace

engine::SceneObject* UIEffectController::Create(int index) {
    // The sign is tested before the cast to size_t further down, which would turn -1 into a huge
    // index. With three effects, 0 to 2 pass, while 3 and -1 are logged and give null.
    if (index < 0 || index >= static_cast<int>(effect.size())) {
        std::string line = "UIEffectController: no effect ";
        line += std::to_string(index);
        line += " (the list holds ";
        line += std::to_string(effect.size());
        line += ")";
        engine::Log::error(line);
        return nullptr;
    }
    DictPool* pool = DictPool::Require("UIEffectController");
    return pool ? pool->Create(effect[static_cast<size_t>(index)], nullptr, false, true) : nullptr;
}

void UIEffectController::EffectToFlowingToSky(engine::SceneObject& effect,
                                              const engine::Vec3& position, float duration) {
    engine::Transform& t = effect.transform();
    // The scale on arrival is both the size the effect pops up to and the size restored at the
    // end, so it has to be read before the scale is zeroed.
    const engine::Vec3 s = t.localScale();
    t.setPosition(position);
    t.setLocalScale(engine::Vec3(0));
    // Activated only after it has been placed and shrunk to nothing, so it isn't seen at its old
    // place or at full size.
    effect.setActive(true);
    engine::tweenLocalScale(t, s, 0.2f * duration);
    // Every tween here belongs to the effect's object, so none outlives it.
    engine::tweenPosition(t, position + engine::Vec3(0, 3, 0), 0.7f * duration)
        .setDelay(0.1f * duration)
        .setEase(engine::Ease::InBounce)
        .onComplete([&t, s, duration] {
            engine::shakePosition(t, 0.2f * duration, s.x, 10, 90, false, true);
            engine::tweenLocalScale(t, 0.0f, 0.1f * duration)
                .setDelay(0.1f * duration)
                .onComplete([&t, s] {
                    if (DictPool* pool = DictPool::Require("UIEffectController")) {
                        pool->Destroy(&t.object(), false, false);
                    }
                    // Back in the pool at its own scale: the next use pops up from there
                    // instead of from nothing.
                    t.setLocalScale(s);
                });
        });
}

}  // namespace Tamsel
