/*
 * Registers the character states with the asset system as name and value pairs, during static
 * initialization.
 */
#include "game/character/player_type.h"

#include "engine/assets/registrar.h"

namespace {
// Each enumerator is paired with its name by hand, so a state added to PlayerType needs a row here
// as well as in EnumInfo, and a higher kPlayerTypeCount. A name changed in one table alone would
// make the two disagree about the same state.
const engine::EnumRegistrar<PlayerType> kRegistration("PlayerType",
                                                      {{"Alive", PlayerType::Alive},
                                                       {"Dead", PlayerType::Dead},
                                                       {"Catching", PlayerType::Catching},
                                                       {"Dragging", PlayerType::Dragging},
                                                       {"Attack", PlayerType::Attack},
                                                       {"OpenRocker", PlayerType::OpenRocker},
                                                       {"HoldBomb", PlayerType::HoldBomb},
                                                       {"HoldHammer", PlayerType::HoldHammer},
                                                       {"Kneel", PlayerType::Kneel},
                                                       {"Scare", PlayerType::Scare},
                                                       {"Frozen", PlayerType::Frozen},
                                                       {"Disappear", PlayerType::Disappear},
                                                       {"Destroy", PlayerType::Destroy}});
}  // namespace
