#pragma once
// The shipped game in a hidden window (SDL's offscreen driver without a display), driven
// only by SDL events pushed into the window's real event queue, with its frames drawn by
// OpenGL and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/ui/box.h"
#include "engine/window/game_loop.h"
#include "engine/window/window.h"
#include "game/play/game_session.h"
#include "game/play/gestures.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"

namespace windowtest {

class WindowGame {
  public:
    // Portrait, as on a phone, unless asked otherwise. The settings live in a scratch file
    // unless one is given (a second start of the program reads the first one's).
    explicit WindowGame(int level, int width = 360, int height = 640,
                        std::filesystem::path settingsFile = {});
    ~WindowGame();

    // Empty when the window opened; else why not (the test then skips).
    const std::string& unavailable() const { return unavailable_; }

    play::GameSession& session() { return *session_; }
    engine::Runtime& rt() { return session_->rt; }
    engine::Window& window() { return *window_; }
    engine::GameLoop& loop() { return *loop_; }

    // Into SDL's queue; taken by the next frame.
    void push(const engine::InputEvent& e);
    void push(const std::vector<engine::InputEvent>& events);
    // Runs this many passes of the window's loop.
    void frames(int n = 1);
    // A mouse (or finger) tap on the middle of the UI object at this path under "UIMapNew",
    // then one frame; false when it is not on screen.
    bool tap(std::string_view path, int64_t pointer = engine::InputEvent::kMouse);
    // Plays levels as autoplay does, every frame's input through the window.
    std::vector<play::AttemptResult> play(play::RunOptions options);

    // The current frame as drawn.
    engine::Image picture();
    // Where the UI object at this path is, in picture pixels (y down from the top).
    engine::ui::Box boxOf(std::string_view path);

  private:
    play::ScratchFiles files_;
    std::unique_ptr<play::GameSession> session_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GameLoop> loop_;
    std::string unavailable_;
};

// The level's index in the shipped table, from a headless look at it; -1 when it has none.
int LevelNamed(const std::string& name);

// Pixels in the box that are far from the box's most common colour: text, marks, a figure.
int InkIn(const engine::Image& picture, const engine::ui::Box& box);
// Pixels that differ between two pictures of the same size (beyond a small tolerance), in
// the whole picture or in a box of it.
int Changed(const engine::Image& a, const engine::Image& b);
int Changed(const engine::Image& a, const engine::Image& b, const engine::ui::Box& box);

}  // namespace windowtest

// Opens the game in a window or skips the test with the reason.
#define OPEN_WINDOW_GAME(name, ...)           \
    windowtest::WindowGame name(__VA_ARGS__); \
    if (!name.unavailable().empty()) GTEST_SKIP() << name.unavailable()
