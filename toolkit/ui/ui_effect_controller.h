#pragma once
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "toolkit/core/singleton.h"

namespace Tamsel {

// Pooled UI effects, and the rising reward effect.
class UIEffectController : public Singleton<UIEffectController> {
  public:
    std::vector<engine::AssetRef<engine::ObjectTemplate>> effect;

    // An instance of effect[index] from the pool (at the scene root, untracked, active);
    // nothing, with an error, for an index outside the list.
    engine::SceneObject* Create(int index);

    // Pops the effect up at position, lets it bounce up three units, shakes it, shrinks it
    // away and hands it back to the pool; all timings are shares of duration.
    static void EffectToFlowingToSky(engine::SceneObject& effect, const engine::Vec3& position,
                                     float duration);
};

}  // namespace Tamsel
