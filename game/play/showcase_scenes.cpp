// The toolkit's showcase scenes, reachable as ./play --scene NAME.
#include "engine/core/runtime.h"
#include "game/play/scene_builders.h"
#include "toolkit/combat/showcase/combat_scene.h"
#include "toolkit/showcase/carry/carry_scene.h"
#include "toolkit/showcase/instancing_scene.h"
#include "toolkit/showcase/showcase_scene.h"

namespace {

// Registers four scenes through constants whose constructors run during static initialization.
// Each lambda just waits in the table until its scene is asked for; two fill the active scene, the
// others take the whole runtime.
const play::SceneBuilderRegistrar kShowcase("showcase", [](engine::Runtime& rt) {
    Tamsel::showcase::populateShowcase(rt.activeScene());
});
const play::SceneBuilderRegistrar kCombat("combat", [](engine::Runtime& rt) {
    Tamsel::buildCombatScene(rt);
});
// Nothing refers to these constants by name, so the file has to be linked in directly.
const play::SceneBuilderRegistrar kInstancing("instancing", [](engine::Runtime& rt) {
    Tamsel::buildInstancingScene(rt);
});
const play::SceneBuilderRegistrar kCarry("carry", [](engine::Runtime& rt) {
    Tamsel::showcase::populateCarry(rt.activeScene());
});

}  // namespace
