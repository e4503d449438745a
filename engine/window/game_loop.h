#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/runtime.h"
#include "engine/window/keyboard_stick.h"
#include "engine/window/pointer_router.h"
#include "engine/window/window.h"

namespace engine {

// The frame loop of a windowed game: SDL events go to the input system, the UI and the
// on-screen joystick; each pass runs one runtime frame of measured real time (the draw phase
// draws it), presents it and waits as the screen settings ask. Keys go to the input system
// (the game's pause button answers Escape). While paused (setPaused) no frame runs and the
// last one is redrawn.
class GameLoop {
  public:
    GameLoop(Runtime& rt, Window& window);

    // Until the window is closed or quit is asked for.
    void run();
    // One pass; false once quitting.
    bool runOnce();
    void handleEvent(const SDL_Event& event);

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // The next drawn frame goes to this PNG file as well.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    float lastRealDeltaTime() const { return lastDelta_; }

  private:
    Vec2 toPixels(int x, int y) const;
    Vec2 fingerToPixels(float x, float y) const;
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void waitForNextFrame(uint64_t frameStart);

    Runtime& rt_;
    Window& window_;
    PointerRouter pointers_;
    KeyboardStick keyboardStick_;
    bool paused_ = false;
    bool quit_ = false;
    uint64_t lastCounter_ = 0;
    float lastDelta_ = 0;
    std::string screenshotPath_;
    int screenshotCount_ = 0;
};

}  // namespace engine
