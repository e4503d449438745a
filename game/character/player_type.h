/*
 * Defines the states a character can be in and gives the engine their names at compile time.
 */
#pragma once
#include "engine/core/enum_info.h"

// The states of a character. Frozen, Disappear and Destroy have no state class; nothing
// enters them.
enum class PlayerType {
    Alive = 0,
    Dead = 1,
    Catching = 2,
    Dragging = 3,
    Attack = 4,
    OpenRocker = 5,
    HoldBomb = 6,
    HoldHammer = 7,
    Kneel = 8,
    Scare = 9,
    Frozen = 10,
    Disappear = 11,
    Destroy = 12,
};

template <>
struct engine::EnumInfo<PlayerType> {
    static constexpr std::string_view fullName = "PlayerType";
    // The entries follow the enumerator order, so a value is also its index: Catching is 2 and
    // sits third.
    static constexpr EnumEntry<PlayerType> values[] = {
        {PlayerType::Alive, "Alive"},       {PlayerType::Dead, "Dead"},
        {PlayerType::Catching, "Catching"}, {PlayerType::Dragging, "Dragging"},
        {PlayerType::Attack, "Attack"},     {PlayerType::OpenRocker, "OpenRocker"},
        {PlayerType::HoldBomb, "HoldBomb"}, {PlayerType::HoldHammer, "HoldHammer"},
        {PlayerType::Kneel, "Kneel"},       {PlayerType::Scare, "Scare"},
        {PlayerType::Frozen, "Frozen"},     {PlayerType::Disappear, "Disappear"},
        {PlayerType::Destroy, "Destroy"},
    };
};

// One past the last value, Destroy = 12, and right only while the values run from 0 without gaps.
inline constexpr int kPlayerTypeCount = 13;
