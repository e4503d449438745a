/*
 * Registers ShotProbe and Dummy under string names while the namespace-scope constants are
 * initialised.
 */
#include "engine/assets/registrar.h"
#include "tests/toolkit/combat/combat_fixture.h"

namespace combat_test {
namespace {
const auto kShotProbe = engine::Registrar<ShotProbe>("TestShotProbe");
const auto kDummy = engine::Registrar<Dummy>("TestDummy");
}  // namespace
}  // namespace combat_test
