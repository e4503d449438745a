#pragma once
#include <optional>
#include <string_view>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Names of an enum's values, for data files, logs and binding by name. Specialise it beside
// the enum:
//   template <> struct engine::EnumInfo<Color> {
//       static constexpr std::string_view fullName = "Color";
//       static constexpr engine::EnumEntry<Color> values[] = {{Color::Red, "Red"}, ...};
//   };
// fullName includes the namespace in dotted form ("Tamsel.GoldItemType").
template <class E>
struct EnumInfo;

template <class E>
std::string_view enumName(E value) {
    for (const auto& e : EnumInfo<E>::values) {
        if (e.value == value) return e.name;
    }
    return {};
}

template <class E>
std::optional<E> enumFromName(std::string_view name) {
    for (const auto& e : EnumInfo<E>::values) {
        if (e.name == name) return e.value;
    }
    return std::nullopt;
}

}  // namespace engine
