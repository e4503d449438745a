/*
 * Registers the Light component under the name "Light" and ties four field names to its members
 * during static initialization.
 */
#include "engine/render/light.h"

#include "engine/assets/registrar.h"

namespace engine {

namespace {
const auto kRegistration = Registrar<Light>("Light")
                               .field("color", &Light::color)
                               .field("intensity", &Light::intensity)
                               .field("shadows", &Light::shadows)
                               .field("shadowStrength", &Light::shadowStrength);
}  // namespace

}  // namespace engine
