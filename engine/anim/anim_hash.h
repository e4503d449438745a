#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The one name hash of the animation system, used for parameter and state names alike:
// 32-bit FNV-1a over the UTF-8 bytes of the name, read as a signed int. Stable across
// platforms and runs, so hashes may be stored in data and compared with literals.
constexpr int animHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
