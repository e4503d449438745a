/*
 * Starts a game session behind a hidden SDL window, feeds it input through SDL's event queue and
 * reads its frames back as pictures that tests can measure. The constructor builds the session,
 * the window and the loop in that order and stops early with a reason in unavailable_, which
 * leaves the loop null, so a test checks unavailable() before it runs frames. Pushed input waits
 * in the queue until a frame takes it. The free functions count pixels in boxes measured from the
 * top of the picture, as boxOf gives them.
 */
#include "tests/game/window/window_game.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/render/render_system.h"
#include "engine/ui/rect.h"
#include "engine/window/sdl_event_queue.h"
#include "game/play/window_play.h"

namespace windowtest {

WindowGame::WindowGame(int level, int width, int height, std::filesystem::path settingsFile) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    play::SessionSettings s;
    s.settingsFile = settingsFile.empty() ? std::filesystem::path(files_.settings) : settingsFile;
    s.analyticsFile = files_.analytics;
    s.seed = 7;
    s.startLevel = level;
    session_ = std::make_unique<play::GameSession>(s);
    rt().screen().width = width;
    rt().screen().height = height;
    engine::WindowOptions options;
    options.hidden = true;
    window_ = engine::Window::open(rt(), options, &unavailable_);
    if (!window_) {
        unavailable_ = "no OpenGL window can be opened here: " + unavailable_;
        return;
    }
    // An empty string is what marks success, so any text left here by open has to go.
    unavailable_.clear();
    if (!session_->start()) {
        unavailable_ = "the game did not start";
        return;
    }
    loop_ = std::make_unique<engine::GameLoop>(rt(), *window_);
    loop_->setFixedFrameTime(play::kFrameTime);
    loop_->setPacing(false);
    // Events left over from an earlier test's window must not reach this one.
    SDL_PumpEvents();
    // The pump comes first because a flush drops just what is already in the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

WindowGame::~WindowGame() {
    loop_.reset();
    window_.reset();  // before the runtime whose backend it owns
    session_.reset();
}

void WindowGame::push(const engine::InputEvent& e) {
    engine::pushSdlEvent(*window_, e);
}

void WindowGame::push(const std::vector<engine::InputEvent>& events) {
    for (const engine::InputEvent& e : events) push(e);
}

void WindowGame::frames(int n) {
    for (int i = 0; i < n; ++i) loop_->runOnce();
}

// When the object is not found or cannot be tapped, nothing is queued and no frame runs.
bool WindowGame::tap(std::string_view path, int64_t pointer) {
    engine::SceneObject* o = session_->ui(path);
    std::vector<engine::InputEvent> events;
    if (!o || !play::Gestures(pointer).tap(rt(), *o, events)) return false;
    push(events);
    frames(1);
    return true;
}

std::vector<play::AttemptResult> WindowGame::play(play::RunOptions options) {
    // Replaces a deliver set by the caller; the other options pass through as given.
    options.deliver = play::ThroughWindow(*window_, *loop_);
    return play::PlayLevels(*session_, options);
}

// Draws without a pass of the loop, so no queued input is taken, and a test can hide an object
// between two pictures to see what it alone adds.
engine::Image WindowGame::picture() {
    engine::RenderSystem& render = rt().system<engine::RenderSystem>();
    render.render();  // the last frame again, into the buffer that is read
    return render.readPixels();
}

engine::ui::Box WindowGame::boxOf(std::string_view path) {
    engine::SceneObject* o = session_->ui(path);
    auto* rect = o ? o->getComponent<engine::ui::Rect>() : nullptr;
    if (!rect) return {};
    engine::ui::Box b = rect->screenBox();
    float h = float(rt().screen().height);
    // The flip swaps the edges: in 640 rows, y from 100 to 160 up from the bottom becomes 480 to
    // 540 down from the top.
    return {{b.min.x, h - b.max.y}, {b.max.x, h - b.min.y}};
}

int LevelNamed(const std::string& name) {
    play::ScratchFiles files;
    play::SessionSettings s;
    s.settingsFile = files.settings;
    s.analyticsFile = files.analytics;
    play::GameSession probe(s);
    if (!probe.start()) return -1;
    for (int i = 0; i < probe.levelCount(); ++i) {
        if (probe.levelName(i) == name) return i;
    }
    return -1;
}

namespace {

// Rounds each channel to 16 steps and packs them in 12 bits, so near shades share a key: (1, 0.5,
// 0) gives 15, 8 and 0, or 0xF80.
int quantised(const engine::Color& c) {
    auto q = [](float v) { return std::clamp(int(v * 15.0f + 0.5f), 0, 15); };
    return (q(c.x) << 8) | (q(c.y) << 4) | q(c.z);
}

float distance(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

}  // namespace

int InkIn(const engine::Image& p, const engine::ui::Box& box) {
    int x0 = std::max(0, int(box.min.x)), x1 = std::min(p.width, int(box.max.x));
    int y0 = std::max(0, int(box.min.y)), y1 = std::min(p.height, int(box.max.y));
    std::map<int, int> counts;
    std::map<int, engine::Color> sample;
    auto at = [&](int x, int y) { return p.pixel(x, y); };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            engine::Color c = at(x, y);
            int k = quantised(c);
            ++counts[k];
            sample[k] = c;
        }
    }
    if (counts.empty()) return 0;
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](auto& a, auto& b) { return a.second < b.second; });
    engine::Color ground = sample[most->first];
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Two colours under one key differ by at most 1/15 a channel, 0.2 in sum, so light
            // shading of the ground is not counted as ink.
            if (distance(at(x, y), ground) > 0.45f) ++ink;
        }
    }
    return ink;
}

int Changed(const engine::Image& a, const engine::Image& b) {
    return Changed(a, b, {{0, 0}, {float(a.width), float(a.height)}});
}

int Changed(const engine::Image& a, const engine::Image& b, const engine::ui::Box& box) {
    // Pictures of different sizes count as changed in every pixel of the first, whatever the box.
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int x0 = std::max(0, int(box.min.x)), x1 = std::min(a.width, int(box.max.x));
    int y0 = std::max(0, int(box.min.y)), y1 = std::min(a.height, int(box.max.y));
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (distance(a.pixel(x, y), b.pixel(x, y)) > 0.1f) ++n;
        }
    }
    return n;
}

}  // namespace windowtest
