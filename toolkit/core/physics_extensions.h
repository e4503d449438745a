#pragma once
#include <cstdint>

// Helpers over layers, layer masks and bodies.
namespace Tamsel::TamselExtensions {

// Whether the mask holds the layer; only the low five bits of layer count.
constexpr bool CompareLayer(std::uint32_t mask, int layer) {
    return (mask & (std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u))) != 0;
}

}  // namespace Tamsel::TamselExtensions
