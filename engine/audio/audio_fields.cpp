/*
 * Registers the listener component by name, with no fields to set.
 */
#include "engine/assets/registrar.h"
#include "engine/audio/audio_listener.h"

namespace engine {
namespace {
const auto kListener = Registrar<AudioListener>("AudioListener");
}
}  // namespace engine
