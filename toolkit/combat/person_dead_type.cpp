/*
 * Ties text names to the death kinds in a constant built during static initialization, with no
 * function to call.
 */
#include "toolkit/combat/person_dead_type.h"

#include "engine/assets/registrar.h"

namespace Tamsel {
namespace {

using E = PersonDeadType;
// The names repeat the EnumInfo table in the header, so a new enumerator needs an entry in both;
// the text is independent of the enumerator's identifier.
const engine::EnumRegistrar<E> kPersonDeadTypes("PersonDeadType", {{"None", E::None},
                                                                   {"Cut", E::Cut},
                                                                   {"Smash", E::Smash},
                                                                   {"Burn", E::Burn},
                                                                   {"Bomb", E::Bomb},
                                                                   {"Blood", E::Blood},
                                                                   {"Ice", E::Ice},
                                                                   {"Ragdoll", E::Ragdoll},
                                                                   {"Shoot", E::Shoot}});

}  // namespace
}  // namespace Tamsel
