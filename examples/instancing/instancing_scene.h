#pragma once

namespace engine {
class Runtime;
}

namespace Tamsel {

// A demonstration of instanced drawing in the active scene: four thousand grass tufts in
// scattered batches, a ring of static pillars, a slider that sets how many bobbing crates
// stand in a grid (up to kMaxCrates, all one dynamic batch), spinning, swinging and floating
// props, and a cart that follows a closed path. False, with the reason logged, when the crate
// template cannot be loaded; the rest of the scene still stands.
bool buildInstancingScene(engine::Runtime& rt);

inline constexpr int kMaxCrates = 1000;

}  // namespace Tamsel
