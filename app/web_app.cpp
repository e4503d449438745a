#ifdef __EMSCRIPTEN__
#include "app/web_app.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/user_data.h"
#include "engine/ui/rect.h"
#include "engine/window/game_loop.h"
#include "engine/window/window.h"
#include "game/play/game_session.h"

namespace app {

namespace {

// Lives as long as the page: the browser calls step() for every animation frame.
struct BrowserGame {
    explicit BrowserGame(const Options& o) : options(o) {}

    Options options;
    std::unique_ptr<play::GameSession> session;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GameLoop> loop;
    bool failed = false;

    // The game starts once the saved progress has been read back, so it resumes there.
    bool start() {
        play::SessionSettings settings;
        settings.seed = options.seed.value_or(1);
        settings.resetProgress = options.resetProgress;
        session = std::make_unique<play::GameSession>(settings);
        std::string error;
        window = engine::Window::open(session->rt, {}, &error);
        if (!window) return false;
        // The browser holds the sound back until the first touch or key (SDL resumes it then).
        session->rt.system<engine::AudioSystem>().openPlatformDevice();
        if (!session->start()) return false;
        loop = std::make_unique<engine::GameLoop>(session->rt, *window);
        // The browser runs each pass from its animation frame and so sets the pace; a wait
        // in the loop would only hold the page up.
        loop->setPacing(false);
        return true;
    }

    static void step(void* self) {
        auto* game = static_cast<BrowserGame*>(self);
        if (game->failed || !engine::userDataLoaded()) return;
        if (!game->loop && !game->start()) {
            engine::Log::error("The game could not start in this browser");
            game->failed = true;
            emscripten_cancel_main_loop();
            return;
        }
        const double start = emscripten_get_now();
        const bool go = game->loop->runOnce();
        game->frameMs += emscripten_get_now() - start;
        ++game->frames;
        if (!go) emscripten_cancel_main_loop();
    }

    // Work per pass, for the performance numbers.
    double frameMs = 0;
    long frames = 0;
};

BrowserGame* theGame = nullptr;

}  // namespace

int runInBrowser(const Options& options) {
    engine::loadUserData();
    theGame = new BrowserGame(options);
    // Frame rate 0: one pass per animation frame of the browser.
    emscripten_set_main_loop_arg(&BrowserGame::step, theGame, 0, false);
    return 0;
}

}  // namespace app

// What the page shows, for the browser test to look at the way a player looks at the screen
// (it taps through touch events like a player): a UI element under "UIMapNew" by path, as
// {"shown":..,"x":..,"y":..,"w":..,"h":..} in the page's CSS pixels from the top left.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ragdoll_ui_box(const char* path) {
    static std::string answer;
    answer = "{\"shown\":false}";
    app::BrowserGame* game = app::theGame;
    if (!game || !game->loop || !path) return answer.c_str();
    engine::SceneObject* o = game->session->ui(path);
    auto* rect = o && o->activeInHierarchy() ? o->getComponent<engine::ui::Rect>() : nullptr;
    if (!rect) return answer.c_str();
    const engine::ui::Box box = rect->screenBox();
    const engine::Vec2 k = game->window->pixelsPerUnit();
    const float screenHeight = static_cast<float>(game->window->drawableSize().y);
    char text[160];
    std::snprintf(text, sizeof text, "{\"shown\":true,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}",
                  static_cast<double>(box.min.x / k.x),
                  static_cast<double>((screenHeight - box.max.y) / k.y),
                  static_cast<double>(box.width() / k.x), static_cast<double>(box.height() / k.y));
    answer = text;
    return answer.c_str();
}

// The level in play (from 0), -1 before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE int ragdoll_level() {
    app::BrowserGame* game = app::theGame;
    return game && game->loop ? game->session->levelIndex() : -1;
}

// The mean work of a pass in milliseconds since the last call, and restarts the count.
extern "C" EMSCRIPTEN_KEEPALIVE double ragdoll_take_frame_ms() {
    app::BrowserGame* game = app::theGame;
    if (!game || game->frames == 0) return 0;
    const double mean = game->frameMs / static_cast<double>(game->frames);
    game->frameMs = 0;
    game->frames = 0;
    return mean;
}
#endif
