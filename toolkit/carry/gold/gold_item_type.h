#pragma once
#include <string_view>

#include "engine/core/enum_info.h"

namespace Tamsel {

enum class GoldItemType : int {
    Ground = 0,     // loose in the level, looking for a carrier
    FlyToTop = 1,   // flying to its cell on the carrier
    FollowTop = 2,  // arrived; tracking the piece below until that one settles
    InPag = 3,      // settled in the bag (also while being spent)
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::GoldItemType> {
    static constexpr std::string_view fullName = "Tamsel.GoldItemType";
    static constexpr engine::EnumEntry<Tamsel::GoldItemType> values[] = {
        {Tamsel::GoldItemType::Ground, "Ground"},
        {Tamsel::GoldItemType::FlyToTop, "FlyToTop"},
        {Tamsel::GoldItemType::FollowTop, "FollowTop"},
        {Tamsel::GoldItemType::InPag, "InPag"},
    };
};
