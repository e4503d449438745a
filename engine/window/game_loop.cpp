/*
 * Drives the game from SDL. Each pass measures real time, drains the events, runs a frame or
 * redraws the last one, presents it and waits until the next is due. Input goes to router_, which
 * picks its receiver. There are two kinds of pause: the router's replaces the runtime frame with a
 * plain redraw, while the application's, set by window and app events, is handed to the runtime.
 * Quitting is a flag that runOnce reads after the events and again at the end.
 */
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

// Redraw rate of a paused game while input comes (a pause menu answers the pointer); the
// longest sleep while paused with no input; the rate of a loop whose vsync was refused or
// that was given no rate, so that it never spins a core.
constexpr int kIdleFrameRate = 30;
// An event ends the wait early, so a paused game left alone redraws about twice a second.
constexpr int kStillWaitMs = 500;
constexpr int kFallbackFrameRate = 60;

}  // namespace

GameLoop::GameLoop(Runtime& rt, Window& window)
    : rt_(rt), window_(window), router_(rt), lastCounter_(SDL_GetPerformanceCounter()) {
    rt.system<InputSystem>();
    rt.system<RenderSystem>();
}

void GameLoop::run() {
    while (runOnce()) {
    }
}

bool GameLoop::runOnce() {
    uint64_t start = SDL_GetPerformanceCounter();
    // Measured from the start of one pass to the start of the next, so presenting and waiting are
    // included. The first pass counts from the constructor.
    lastDelta_ = float(double(start - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = start;

    SDL_Event e;
    // Paused or in the background, nothing moves: sleep until something happens, redrawing
    // now and then.
    bool still = router_.paused() || rt_.applicationPaused();
    // The wait takes its event off the queue, so it has to be handled here; the poll loop would
    // not see it again. With pacing off there is no sleep.
    if (still && pacing_ && SDL_WaitEventTimeout(&e, kStillWaitMs)) handleEvent(e);
    while (SDL_PollEvent(&e)) handleEvent(e);
    // Leaves before a further frame is run or presented.
    if (quit_) return false;

    window_.applyScreenSettings();
    router_.beforeFrame();
    if (router_.paused()) {
        rt_.system<RenderSystem>().render();
    } else {
        rt_.frame(fixedFrameTime_.value_or(lastDelta_));
    }
    // Taken between drawing and presenting, so it shows this pass's frame. Clearing the path makes
    // one request give one file.
    if (!screenshotPath_.empty()) {
        screenshotSaved_ = rt_.system<RenderSystem>().saveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    window_.present();
    if (pacing_) waitForNextFrame(start);
    // Catches a quit asked for while the frame ran.
    return !quit_;
}

void GameLoop::waitForNextFrame(uint64_t frameStart) {
    const ScreenSettings& s = rt_.screen();
    // The paused case is tested first, so neither vsync nor a higher target rate speeds up a
    // paused game. A rate of 0 means no wait.
    int rate = kFallbackFrameRate;
    if (router_.paused()) {
        rate = kIdleFrameRate;
    } else if (s.vSyncCount > 0 && window_.vsyncActive()) {
        rate = 0;  // presenting waited for the display
    } else if (s.targetFrameRate > 0) {
        rate = s.targetFrameRate;
    }
    if (rate <= 0) return;
    double freq = double(SDL_GetPerformanceFrequency());
    // Counted from the start of the pass, so work already done shortens the wait: at 60 a second a
    // frame is due after about 16.7 ms, and 10 ms of work leaves 6.7 ms. A late frame skips the
    // loop.
    uint64_t due = frameStart + uint64_t(freq / rate);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
        double left = double(due - now) / freq;
        // Sleep the bulk; the last millisecond is waited out to keep the pace even.
        if (left > 0.002) {
            // With 6.7 ms left this sleeps 5 ms, as the cast drops the fraction. Above 2 ms left,
            // the result is at least 1.
            SDL_Delay(Uint32((left - 0.001) * 1000));
        } else {
            SDL_Delay(0);
        }
    }
}

Vec2 GameLoop::toPixels(int x, int y) const {
    // SDL gives mouse positions in window units, which differ from pixels on high-density
    // displays: at 2 pixels per unit, (100, 50) becomes (200, 100).
    Vec2 k = window_.pixelsPerUnit();
    return {float(x) * k.x, float(y) * k.y};
}

Vec2 GameLoop::fingerToPixels(float x, float y) const {
    // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1920 wide is
    // pixel 960.
    glm::ivec2 d = window_.drawableSize();
    return {x * float(d.x), y * float(d.y)};
}

void GameLoop::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // Only the first press is taken for the screenshot; repeats and the release go on to the key
    // lookup below.
    if (down && !key.repeat && key.keysym.sym == SDLK_F12) {
        std::filesystem::path dir = userDataFolder() / "screenshots";
        std::error_code ec;
        // This overload reports a file system error through ec instead of throwing, so a folder
        // that cannot be made does not end the game here.
        std::filesystem::create_directories(dir, ec);
        requestScreenshot(
            (dir / ("screenshot-" + std::to_string(++screenshotCount_) + ".png")).string());
        return;
    }
    std::optional<Key> k = keyFromSdl(key.keysym.sym);
    // Keys without a counterpart in Key are dropped.
    if (!k) return;
    InputEvent e = down ? InputEvent::keyDown(*k) : InputEvent::keyUp(*k);
    e.repeat = key.repeat != 0;
    router_.handle(e);
}

void GameLoop::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // SDL can send both events for one resize, so this may run twice in a row.
            window_.refreshSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            rt_.setApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            rt_.setApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A release made while another window has the focus may not arrive, which would leave
            // a pointer held.
            router_.releaseAll();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

// Touches also arrive as synthetic mouse events; the finger events are the ones used.
void GameLoop::handlePointer(const SDL_Event& e) {
    const int64_t mouse = InputEvent::kMouse;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                router_.handle(InputEvent::pointerDown(mouse, toPixels(e.button.x, e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                router_.handle(InputEvent::pointerMove(mouse, toPixels(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                router_.handle(InputEvent::pointerUp(mouse, toPixels(e.button.x, e.button.y)));
            break;
        case SDL_FINGERDOWN:
            // The finger's id serves as the pointer id, which lets the router follow one touch
            // among several.
            router_.handle(InputEvent::pointerDown(int64_t(e.tfinger.fingerId),
                                                   fingerToPixels(e.tfinger.x, e.tfinger.y)));
            break;
        case SDL_FINGERMOTION:
            router_.handle(InputEvent::pointerMove(int64_t(e.tfinger.fingerId),
                                                   fingerToPixels(e.tfinger.x, e.tfinger.y)));
            break;
        case SDL_FINGERUP:
            router_.handle(InputEvent::pointerUp(int64_t(e.tfinger.fingerId),
                                                 fingerToPixels(e.tfinger.x, e.tfinger.y)));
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
            // Mobile systems send this pair; it leads to the same pause as minimising the window.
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
            // Events not named above land here too, and handlePointer ignores those that are not
            // pointer events.
            handlePointer(e);
            break;
    }
}

}  // namespace engine
