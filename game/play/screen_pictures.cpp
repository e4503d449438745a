/*
 * Drives a started session to a chosen screen by feeding input to the window frame by frame, then
 * asks the loop for a screenshot. Every step goes through one delivery function, whose false
 * return means the run must stop, and that false is passed up through each helper. A step that
 * fails for another reason fills the error string first, so an error still empty at the end is
 * read as a closed window.
 */
#include "game/play/screen_pictures.h"

#include <array>
#include <cstdio>
#include <utility>

#include "engine/core/transform.h"
#include "engine/window/game_loop.h"
#include "game/play/game_session.h"
#include "game/play/gestures.h"
#include "game/play/level_runs.h"
#include "game/play/window_play.h"

namespace play {

namespace {

// Both the lookup by name and the list of names walk this table, so a new screen needs a row here
// as well as a case in PictureOfScreen. The row order is the order of the printed list.
constexpr std::array<std::pair<std::string_view, Screen>, 5> kScreens{{{"title", Screen::Title},
                                                                       {"hud", Screen::Hud},
                                                                       {"pause", Screen::Pause},
                                                                       {"win", Screen::Win},
                                                                       {"lose", Screen::Lose}}};

// Frames for the cards' fade and pop to finish, and for the camera to settle.
constexpr int kSettleFrames = 40;

class Player {
  public:
    Player(GameSession& s, engine::Window& w, engine::GameLoop& l)
        : session_(s), deliver_(ThroughWindow(w, l)) {}

    // Runs n frames with no input and gives up at the first frame that is refused; n of zero
    // succeeds without running one.
    bool frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (!deliver_({})) return false;
        }
        return true;
    }

    // Fills error when the target is missing, hidden or cannot be tapped. A false from the
    // delivery itself leaves error untouched, which the caller relies on to tell the two apart.
    bool tap(std::string_view path, std::string& error) {
        engine::SceneObject* target = session_.ui(path);
        FrameInput input;
        if (!target || !session_.shown(path) ||
            !Gestures().tap(session_.rt, *target, input.events)) {
            // A string_view need not end in a zero byte, so its length is passed as the precision.
            // snprintf cuts a long path to fit the buffer.
            char why[160];
            std::snprintf(why, sizeof why, "\"%.*s\" is not on screen", int(path.size()),
                          path.data());
            error = why;
            return false;
        }
        return deliver_(input);
    }

    // The level played to its end with this solution (its own when null).
    bool play(const Solution* solution, bool wantWin, std::string& error) {
        RunOptions run;
        // Naming the current level as the last one ends the run after a win here, and stopOnLoss
        // keeps its default of true, so a loss ends it as well.
        run.lastLevel = session_.levelIndex();
        run.solution = solution;
        run.deliver = deliver_;
        auto results = PlayLevels(session_, run);
        // A loss is a success when the caller wanted one. An attempt that did not end counts as
        // neither, whatever was wanted.
        if (results.empty() || !results.back().ended || results.back().won != wantWin) {
            error = std::string("the level did not end in a ") + (wantWin ? "win" : "loss");
            if (!results.empty() && !results.back().failure.empty())
                error += ": " + results.back().failure;
            return false;
        }
        return true;
    }

    // play() leaves RunOptions::pointer at its default, the mouse, so the release names the mouse
    // too. The delivery result is dropped here; PictureOfScreen finds out about a closed window
    // from its last frame.
    void letGo() {
        FrameInput input;
        Gestures().letGo(input.events);
        input.events.push_back(engine::InputEvent::pointerUp(engine::InputEvent::kMouse,
                                                             Gestures::StickHome(session_.rt)));
        deliver_(input);
    }

  private:
    GameSession& session_;
    std::function<bool(const FrameInput&)> deliver_;
};

// Straight at the level's first hunter, which then catches the player.
std::optional<Solution> walkIntoHunter(GameSession& session, std::string& error) {
    engine::SceneObject* hunter = session.rt.find("Hunter");
    if (!hunter) {
        error = "the level has no \"Hunter\" to be caught by (try --level 6)";
        return std::nullopt;
    }
    // The position is read once, before the level is played, so the walk aims at where the hunter
    // stood then and does not follow it.
    engine::Vec3 at = hunter->transform().position();
    SolutionStep step;
    step.kind = SolutionStep::Kind::Walk;
    // The step's point is two-dimensional: its second component holds the world z, and height is
    // left out.
    step.point = {at.x, at.z};
    step.timeout = 15;
    Solution s;
    s.steps.push_back(step);
    s.settle = 10;
    return s;
}

}  // namespace

std::optional<Screen> ScreenNamed(std::string_view name) {
    for (const auto& [n, s] : kScreens) {
        if (n == name) return s;
    }
    return std::nullopt;
}

std::string ScreenNames() {
    std::string names;
    for (const auto& [n, s] : kScreens) {
        if (!names.empty()) names.append(", ");
        names.append(n);
    }
    return names;
}

bool PictureOfScreen(GameSession& session, engine::Window& window, engine::GameLoop& loop,
                     Screen screen, const std::string& path, std::string& error) {
    Player player(session, window, loop);
    bool reached = player.frames(kSettleFrames);
    switch (screen) {
        case Screen::Title:
            break;
        case Screen::Hud:
        case Screen::Pause:
            // The pause button belongs to the HUD, so both screens first press play and let the
            // cards settle. Pause then adds its own tap and two frames.
            reached = reached && player.tap("StartPanel/PlayButton", error) &&
                      player.frames(kSettleFrames);
            if (screen == Screen::Pause)
                reached = reached && player.tap("Hud/PauseButton", error) && player.frames(2);
            break;
        case Screen::Win:
            // No tap on the play button comes first, because PlayLevels presses it itself.
            reached = reached && player.play(nullptr, true, error);
            break;
        case Screen::Lose: {
            std::optional<Solution> caught = walkIntoHunter(session, error);
            // The chain stops at an empty solution before it is dereferenced; walkIntoHunter has
            // already put the reason in error.
            reached = reached && caught && player.play(&*caught, false, error);
            break;
        }
    }
    if (!reached) {
        if (error.empty()) error = "the window closed";
        return false;
    }
    if (screen == Screen::Win || screen == Screen::Lose) {
        // The thumb comes off the stick once the card is up, as a player's does.
        player.letGo();
        player.frames(kSettleFrames);
    }
    // The request comes before the last frame, so the loop still has a frame to run after it. If
    // the window closes in that frame, the result is false with error left empty.
    loop.requestScreenshot(path);
    return player.frames(1);
}

}  // namespace play
