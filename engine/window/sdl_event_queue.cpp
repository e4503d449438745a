/*
 * Builds one SDL event from one input event and pushes it: the mouse's id gives mouse events,
 * other pointers give touch events, and the rest become key events. Positions come in as drawable
 * pixels, and each builder converts them to the units its kind of event carries.
 */
#include "engine/window/sdl_event_queue.h"

#include <SDL2/SDL.h>

#include "engine/window/sdl_keys.h"
#include "engine/window/window.h"

namespace engine {
namespace {

// The touch device that pushed fingers come from.
constexpr SDL_TouchID kPushedTouch = 1;

SDL_Event mouseEvent(const Window& window, const InputEvent& in) {
    // With 2 pixels per unit, pixel 301 is 150.5 units and rounds to 151, so a position can shift
    // by up to half a unit on the way.
    Vec2 k = window.pixelsPerUnit();
    int x = int(std::lround(in.pixel.x / k.x));
    int y = int(std::lround(in.pixel.y / k.y));
    // Fields not set below stay zero, among them the relative motion.
    SDL_Event e{};
    if (in.type == InputEvent::Type::PointerMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window.sdlWindow());
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    e.type = in.type == InputEvent::Type::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = in.type == InputEvent::Type::PointerDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event fingerEvent(const Window& window, const InputEvent& in) {
    glm::ivec2 d = window.drawableSize();
    SDL_Event e{};
    e.type = in.type == InputEvent::Type::PointerDown ? SDL_FINGERDOWN
             : in.type == InputEvent::Type::PointerUp ? SDL_FINGERUP
                                                      : SDL_FINGERMOTION;
    e.tfinger.touchId = kPushedTouch;
    e.tfinger.fingerId = SDL_FingerID(in.pointer);
    // Pixel 540 of a drawable 1080 wide gives 0.5.
    e.tfinger.x = in.pixel.x / float(std::max(d.x, 1));
    e.tfinger.y = in.pixel.y / float(std::max(d.y, 1));
    e.tfinger.pressure = in.type == InputEvent::Type::PointerUp ? 0.0f : 1.0f;
    return e;
}

}  // namespace

void pushSdlEvent(const Window& window, const InputEvent& in) {
    SDL_Event e{};
    if (in.isPointer()) {
        e = in.pointer == InputEvent::kMouse ? mouseEvent(window, in) : fingerEvent(window, in);
    } else {
        e.type = in.type == InputEvent::Type::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window.sdlWindow());
        e.key.state = in.type == InputEvent::Type::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = in.repeat ? 1 : 0;
        e.key.keysym.sym = sdlFromKey(in.key);
        // The scancode follows from the current keyboard layout, since the input event holds only
        // the engine key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    }
    // SDL copies the event into its queue, so a local is enough.
    SDL_PushEvent(&e);
}

}  // namespace engine
