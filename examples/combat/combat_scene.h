#pragma once

namespace engine {
class Runtime;
}

namespace Tamsel {

// The combat showcase, built into the active scene: a humanoid holder wearing an auto-aiming
// gun that locks the stick figures walking in, turns to them and fires pooled bombs; the
// figures die with a pooled blood burst and fall as ragdolls. False, with the reason logged,
// when its assets cannot be loaded.
bool buildCombatScene(engine::Runtime& rt);

}  // namespace Tamsel
