#pragma once
#include <string_view>

namespace Tamsel::MemberInfoGetting {

// The member read by a member-access expression, given as its text ("body.speed" -> "speed").
constexpr std::string_view GetMemberName(std::string_view expression) {
    size_t dot = expression.rfind('.');
    size_t arrow = expression.rfind("->");
    size_t cut = std::string_view::npos;
    if (dot != std::string_view::npos) cut = dot + 1;
    if (arrow != std::string_view::npos && (cut == std::string_view::npos || arrow + 2 > cut))
        cut = arrow + 2;
    std::string_view name = cut == std::string_view::npos ? expression : expression.substr(cut);
    while (!name.empty() && (name.back() == ' ' || name.back() == ')')) name.remove_suffix(1);
    return name;
}

}  // namespace Tamsel::MemberInfoGetting

// TAMSEL_MEMBER_NAME(body.speed) yields "speed" and checks that the expression compiles.
#define TAMSEL_MEMBER_NAME(expr) \
    ((void)sizeof(expr), ::Tamsel::MemberInfoGetting::GetMemberName(#expr))
