#pragma once
#include <string_view>

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace Tamsel::showcase {

// The widget showcase: a leaderboard of the player and six rivals whose scores change, a
// round timer, the player's health bar, a skill cool-down gauge and animated buttons, all
// driven by a ShowcaseDriver and reported to the log as they change.
void populateShowcase(engine::Scene& scene);

}  // namespace Tamsel::showcase

// Loads the scene called name if it is one of the showcases ("showcase"): adds it to the
// build list when missing and loads it at once. False for any other name.
bool buildShowcaseScene(engine::Runtime& runtime, std::string_view name);
