#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace Tamsel::showcase {

// The carrying showcase: a carrier walks over a row of gold that flies into its bag and
// sways as it walks, pays an unlock area in tenths with pieces from the bag, which then
// shows the next area; a counter shows how many pieces the bag holds.
void populateCarry(engine::Scene& scene);

}  // namespace Tamsel::showcase

// Adds the "carry" scene to the build list when missing and loads it at once.
bool buildCarryScene(engine::Runtime& runtime);
