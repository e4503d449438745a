/*
 * Registers ShowcaseEffectTrigger under its name, with its `ps` handle as a field.
 */
#include "examples/combat/showcase_effect_trigger.h"

#include "engine/assets/registrar.h"

namespace Tamsel {
namespace {
const auto kRegistration = engine::Registrar<ShowcaseEffectTrigger>("ShowcaseEffectTrigger")
                               .field("ps", &ShowcaseEffectTrigger::ps);
}  // namespace
}  // namespace Tamsel
