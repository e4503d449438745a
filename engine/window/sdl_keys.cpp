/*
 * Two switches translate between SDL keycodes and engine keys. They have to be kept in step by
 * hand: a key added to only one of them can be translated in that direction but not back.
 */
#include "engine/window/sdl_keys.h"

namespace engine {

std::optional<Key> keyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_c:
            return Key::C;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        // Both enter keys share one engine key, so the way back is not exact: keypad enter comes
        // in as Return and goes out as SDLK_RETURN.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_F5:
            return Key::F5;
        default:
            return std::nullopt;
    }
}

SDL_Keycode sdlFromKey(Key key) {
    switch (key) {
        case Key::Space:
            return SDLK_SPACE;
        case Key::C:
            return SDLK_c;
        case Key::W:
            return SDLK_w;
        case Key::A:
            return SDLK_a;
        case Key::S:
            return SDLK_s;
        case Key::D:
            return SDLK_d;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Return:
            return SDLK_RETURN;
        case Key::F5:
            return SDLK_F5;
        // Count is the number of keys, not a key. Naming it instead of writing a default lets the
        // compiler warn about a new key without a case.
        case Key::Count:
            break;
    }
    return SDLK_UNKNOWN;
}

}  // namespace engine
