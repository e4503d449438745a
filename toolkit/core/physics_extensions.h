#pragma once
#include <cstdint>

#include "engine/physics/layers.h"

// Helpers over layers, layer masks and bodies.
namespace Tamsel::TamselExtensions {

// Whether the mask holds the layer; only the low five bits of layer count.
constexpr bool CompareLayer(std::uint32_t mask, int layer) {
    return engine::maskHasLayer(mask, layer);
}

}  // namespace Tamsel::TamselExtensions
