#pragma once
#include <SDL2/SDL.h>

#include <optional>

#include "engine/input/input_system.h"

namespace engine {

// The engine key for an SDL key, when the game knows it.
std::optional<Key> keyFromSdl(SDL_Keycode key);
// The SDL key that the window turns into this engine key.
SDL_Keycode sdlFromKey(Key key);

}  // namespace engine
