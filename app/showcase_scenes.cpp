// The toolkit's showcase scenes, reachable as ./play --scene NAME.
#include "engine/core/runtime.h"
#include "examples/carry/carry_scene.h"
#include "examples/combat/combat_scene.h"
#include "examples/instancing/instancing_scene.h"
#include "examples/showcase/showcase_scene.h"
#include "game/play/scene_builders.h"

namespace {

// Constructed during static initialisation, at namespace scope, so that --scene can find the
// builder by name. The lambda itself runs later, when the chosen scene is loaded.
const play::SceneBuilderRegistrar kShowcase("showcase", [](engine::Runtime& rt) {
    Tamsel::showcase::populateShowcase(rt.activeScene());
});
// Takes the whole runtime, where the showcase builder is given just the active scene.
const play::SceneBuilderRegistrar kCombat("combat", [](engine::Runtime& rt) {
    Tamsel::buildCombatScene(rt);
});
const play::SceneBuilderRegistrar kInstancing("instancing", [](engine::Runtime& rt) {
    Tamsel::buildInstancingScene(rt);
});
const play::SceneBuilderRegistrar kCarry("carry", [](engine::Runtime& rt) {
    Tamsel::showcase::populateCarry(rt.activeScene());
});

}  // namespace
