#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers, one bit per layer 0..31.
using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~0u;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a query hits when the caller names no mask: everything but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

inline constexpr LayerMask layerBit(int layer) {
    return 1u << (static_cast<unsigned>(layer) & 31u);
}
inline constexpr bool maskHasLayer(LayerMask mask, int layer) {
    return (mask & layerBit(layer)) != 0;
}

// The project's table of layer names. Game code refers to layers by name; the names are
// project configuration, the same for every runtime, so the table is process-wide. Slots
// 0..5 hold the engine's built-in layers; the game names the others at start-up.
class Layers {
  public:
    // -1 when no layer has this name.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed slot or an index outside 0..31.
    static std::string_view layerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static LayerMask mask(std::initializer_list<std::string_view> names);
    // Names a user layer; built-in slots (0..5) keep their names. False when refused.
    static bool setName(int layer, std::string name);
    // Back to the built-in names only (tests).
    static void resetToBuiltIn();
};

}  // namespace engine
