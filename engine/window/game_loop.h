#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/window/input_router.h"
#include "engine/window/window.h"

namespace engine {

// The frame loop of a windowed game: SDL events become input events for the input router
// (the same path autoplay and tests take); each pass runs one runtime frame of measured real
// time, or of a fixed time when asked (the draw phase draws it), presents it and waits as the
// screen settings ask. While the router is paused no frame runs and the last one is redrawn,
// at a low rate.
class GameLoop {
  public:
    GameLoop(Runtime& rt, Window& window);

    // Until the window is closed or quit is asked for.
    void run();
    // One pass; false once quitting.
    bool runOnce();
    void handleEvent(const SDL_Event& event);

    bool paused() const { return router_.paused(); }
    void setPaused(bool paused) { router_.setPaused(paused); }
    InputRouter& router() { return router_; }
    // Set: every frame advances the game by this much, whatever the real time (demos, tests).
    void setFixedFrameTime(std::optional<float> seconds) { fixedFrameTime_ = seconds; }
    // Off: no waiting between frames (tests run as fast as they can).
    void setPacing(bool on) { pacing_ = on; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // The next drawn frame goes to this PNG file as well.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Whether the last requested screenshot was written; empty until one was tried.
    std::optional<bool> screenshotSaved() const { return screenshotSaved_; }
    float lastRealDeltaTime() const { return lastDelta_; }

  private:
    Vec2 toPixels(int x, int y) const;
    Vec2 fingerToPixels(float x, float y) const;
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handlePointer(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void waitForNextFrame(uint64_t frameStart);

    Runtime& rt_;
    Window& window_;
    InputRouter router_;
    std::optional<float> fixedFrameTime_;
    bool pacing_ = true;
    bool quit_ = false;
    uint64_t lastCounter_ = 0;
    float lastDelta_ = 0;
    std::string screenshotPath_;
    int screenshotCount_ = 0;
    std::optional<bool> screenshotSaved_;
};

}  // namespace engine
