#pragma once
#include "engine/core/enum_info.h"

namespace Tamsel {

// The kinds of death that weapons report and death effects are chosen by.
enum class PersonDeadType : int {
    None = 0,
    Cut = 1,
    Smash = 2,
    Burn = 3,
    Bomb = 4,
    Blood = 5,
    Ice = 6,
    Ragdoll = 7,
    Shoot = 8,
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::PersonDeadType> {
    using E = Tamsel::PersonDeadType;
    static constexpr std::string_view fullName = "Tamsel.PersonDeadType";
    static constexpr engine::EnumEntry<E> values[] = {
        {E::None, "None"}, {E::Cut, "Cut"},         {E::Smash, "Smash"},
        {E::Burn, "Burn"}, {E::Bomb, "Bomb"},       {E::Blood, "Blood"},
        {E::Ice, "Ice"},   {E::Ragdoll, "Ragdoll"}, {E::Shoot, "Shoot"},
    };
};
