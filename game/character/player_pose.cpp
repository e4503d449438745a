/*
 * Exposes the four hand-target sets of PlayerPose by field name to the asset registrar, during
 * static initialization.
 */
#include "game/character/player_pose.h"

#include "engine/assets/registrar.h"

namespace {
const auto kRegistration = engine::Registrar<PlayerPose>("PlayerPose")
                               .field("alive", &PlayerPose::alive)
                               .field("drag", &PlayerPose::drag)
                               .field("holdUp", &PlayerPose::holdUp)
                               .field("ghost", &PlayerPose::ghost);
}  // namespace
