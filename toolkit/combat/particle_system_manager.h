#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "toolkit/combat/particle_person_dead_item.h"
#include "toolkit/combat/person_dead_type.h"
#include "toolkit/core/singleton.h"

namespace Tamsel {

// The death effects by kind: pre-warms their pools at start and plays the effect of a kind
// at a place. The first entry of a kind serves it.
class ParticleSystemManager : public Singleton<ParticleSystemManager> {
  public:
    std::vector<ParticlePersonDeadItem<PersonDeadType>> PSPersonDeadItems;

    // Plays the effect of the kind at a world position, turned to the world Euler angles
    // when given. A kind without an entry plays nothing.
    void SetTrigger(PersonDeadType psName, const engine::Vec3& position,
                    std::optional<engine::Vec3> rotation = std::nullopt);

    void onStart() override;
};

}  // namespace Tamsel
