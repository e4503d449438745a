#include "engine/window/game_loop.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/user_data.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/render/render_system.h"
#include "engine/window/sdl_keys.h"

namespace engine {

namespace {

// Redraw rate of a paused game, and of a loop whose vsync was refused.
constexpr int kIdleFrameRate = 30;
constexpr int kFallbackFrameRate = 60;

}  // namespace

GameLoop::GameLoop(Runtime& rt, Window& window)
    : rt_(rt), window_(window), pointers_(rt), lastCounter_(SDL_GetPerformanceCounter()) {
    rt.system<InputSystem>();
    rt.system<RenderSystem>();
}

void GameLoop::run() {
    while (runOnce()) {
    }
}

bool GameLoop::runOnce() {
    uint64_t start = SDL_GetPerformanceCounter();
    lastDelta_ = float(double(start - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = start;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_) return false;

    window_.applyScreenSettings();
    OnScreenJoystick* stick = nullptr;
    for (OnScreenJoystick* j : rt_.findAll<OnScreenJoystick>()) {
        if (j->isActiveAndEnabled()) {
            stick = j;
            break;
        }
    }
    keyboardStick_.update(rt_.system<InputSystem>(), stick, pointers_.joystickHeld());

    if (paused_) {
        rt_.system<RenderSystem>().render();
    } else {
        rt_.frame(lastDelta_);
    }
    if (!screenshotPath_.empty()) {
        rt_.system<RenderSystem>().saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    window_.present();
    waitForNextFrame(start);
    return !quit_;
}

void GameLoop::waitForNextFrame(uint64_t frameStart) {
    const ScreenSettings& s = rt_.screen();
    int rate = 0;
    if (paused_) {
        rate = kIdleFrameRate;
    } else if (s.vSyncCount > 0) {
        rate = window_.vsyncActive() ? 0 : kFallbackFrameRate;  // vsync settles the pace
    } else if (s.targetFrameRate > 0) {
        rate = s.targetFrameRate;
    }
    if (rate <= 0) return;
    double freq = double(SDL_GetPerformanceFrequency());
    uint64_t due = frameStart + uint64_t(freq / rate);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
        double left = double(due - now) / freq;
        // Sleep the bulk; the last millisecond is waited out to keep the pace even.
        if (left > 0.002) {
            SDL_Delay(Uint32((left - 0.001) * 1000));
        } else {
            SDL_Delay(0);
        }
    }
}

void GameLoop::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) pointers_.releaseAll();
    Log::info(paused ? "Game paused" : "Game resumed");
}

Vec2 GameLoop::toPixels(int x, int y) const {
    Vec2 k = window_.pixelsPerUnit();
    return {float(x) * k.x, float(y) * k.y};
}

Vec2 GameLoop::fingerToPixels(float x, float y) const {
    glm::ivec2 d = window_.drawableSize();
    return {x * float(d.x), y * float(d.y)};
}

void GameLoop::handleKey(const SDL_KeyboardEvent& key, bool down) {
    if (down && !key.repeat && key.keysym.sym == SDLK_F12) {
        std::filesystem::path dir = userDataFolder() / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        requestScreenshot(
            (dir / ("screenshot-" + std::to_string(++screenshotCount_) + ".png")).string());
        return;
    }
    std::optional<Key> k = keyFromSdl(key.keysym.sym);
    if (!k) return;
    InputSystem& input = rt_.system<InputSystem>();
    if (down) {
        input.keyDown(*k);
    } else {
        input.keyUp(*k);
    }
}

void GameLoop::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            window_.refreshSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            rt_.setApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            rt_.setApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointers_.releaseAll();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

void GameLoop::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            rt_.setApplicationPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            rt_.setApplicationPaused(false);
            break;
        case SDL_KEYDOWN:
            handleKey(e.key, true);
            break;
        case SDL_KEYUP:
            handleKey(e.key, false);
            break;
        default:
            break;
    }
    if (paused_) return;
    // Touches also arrive as synthetic mouse events; the finger events are the ones used.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointers_.down(PointerRouter::kMouse, toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointers_.move(PointerRouter::kMouse, toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointers_.up(PointerRouter::kMouse, toPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            pointers_.down(int64_t(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointers_.move(int64_t(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointers_.up(int64_t(e.tfinger.fingerId), fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

}  // namespace engine
