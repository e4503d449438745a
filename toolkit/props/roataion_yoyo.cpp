#include "toolkit/props/roataion_yoyo.h"

#include "engine/assets/registrar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<RoataionYoYo>("RoataionYoYo");

void RoataionYoYo::YoYo(engine::Vec3 to, engine::Vec3 end, float time) {
    // The tweens belong to the object; the handle guards against the component going alone.
    engine::Handle<RoataionYoYo> self(this);
    engine::tweenLocalRotation(transform(), to, time).onComplete([self, to, end, time] {
        if (!self) return;
        engine::tweenLocalRotation(self->transform(), end, time).onComplete([self, to, end, time] {
            if (self) self->YoYo(to, end, time);
        });
    });
}

}  // namespace Tamsel
