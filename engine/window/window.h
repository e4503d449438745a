#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

class GlRenderBackend;

struct WindowOptions {
    std::string title;  // empty: the app's title
    // Not shown: tests, benchmarks and headless captures. When no display can be opened, a
    // hidden window falls back to SDL's offscreen driver.
    bool hidden = false;
    bool resizable = true;
    bool highDpi = true;
};

// An SDL window with an OpenGL 3.3 core context, opened at the runtime's screen settings.
// While open it keeps the screen settings' size at the drawable size in pixels (what the UI
// and the joystick measure in), applies the vsync count, and has the render service draw
// through OpenGL.
class Window {
  public:
    // Null with the reason in `error` (and logged) when no window or GL context can be made.
    static std::unique_ptr<Window> open(Runtime& rt, const WindowOptions& options = {},
                                        std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    const std::string& videoDriver() const { return driver_; }
    const std::string& glDescription() const { return glDescription_; }
    // In the platform's window units; pointer events arrive in these.
    glm::ivec2 size() const;
    // In pixels (larger than size() on high-DPI screens).
    glm::ivec2 drawableSize() const;
    Vec2 pixelsPerUnit() const;

    // Re-reads the size after a resize and tells the screen settings and the backend.
    void refreshSize();
    // Applies the screen settings' vsync count and sleep timeout when they changed.
    void applyScreenSettings();
    // Whether presenting waits for the display (vsync asked for and granted).
    bool vsyncActive() const { return vsyncActive_; }
    // Shows the drawn frame.
    void present();

  private:
    explicit Window(Runtime& rt) : rt_(rt) {}
    bool create(const WindowOptions& options, std::string& error);

    Runtime& rt_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlRenderBackend* backend_ = nullptr;  // owned by the render service
    bool videoInitialised_ = false;
    int appliedVSync_ = -100;
    bool vsyncActive_ = false;
    int appliedSleep_ = -100;
    std::string driver_;
    std::string glDescription_;
};

}  // namespace engine
