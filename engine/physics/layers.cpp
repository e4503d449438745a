/*
 * Keeps one process-wide array of layer names, where the index is the layer number and an empty
 * string marks a free slot. Lookups scan it, and masks are built from those lookups. Nothing here
 * takes a lock, so renaming must not overlap with use on other threads.
 */
#include "engine/physics/layers.h"

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kBuiltInLayers = 6;

std::array<std::string, kLayerCount> builtInNames() {
    std::array<std::string, kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first call, so static initialisers in other files can use it too.
std::array<std::string, kLayerCount>& table() {
    static std::array<std::string, kLayerCount> names = builtInNames();
    return names;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    auto& names = table();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

// The view points into the table and goes stale once the slot is renamed or the table reset.
std::string_view Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return table()[static_cast<size_t>(layer)];
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (std::string_view n : names) {
        int layer = nameToLayer(n);
        if (layer >= 0) m |= layerBit(layer);
    }
    return m;
}

bool Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("Layer index " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    // Slot 3 lies in the built-in range but has no name, so the game may take it.
    if (layer < kBuiltInLayers && layer != 3) {
        Log::error("Layer " + std::to_string(layer) + " is a built-in layer and keeps its name");
        return false;
    }
    // A layer may be given its own name again, and an empty name frees the slot.
    int existing = nameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::error("Layer name \"" + name + "\" is already used by layer " +
                   std::to_string(existing));
        return false;
    }
    table()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Layers::resetToBuiltIn() {
    table() = builtInNames();
}

}  // namespace engine
