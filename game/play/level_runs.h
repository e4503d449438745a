#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/play/input_recording.h"
#include "game/play/solution.h"

namespace play {

class GameSession;

// How one attempt at a level went.
struct AttemptResult {
    int level = -1;
    std::string name;
    bool ended = false;  // the game showed its win or lose panel
    bool won = false;
    float gameSeconds = 0;
    int frames = 0;
    double wallSeconds = 0;
    std::string failure;            // why autoplay could not finish, naming the step
    engine::Vec3 finalPosition{0};  // of the player's character when the attempt ended
};

struct RunOptions {
    // The run ends once this level has been won (-1: the last level of the list).
    int lastLevel = -1;
    // Set: the run ends after this many wins instead, going on past the end of the list.
    std::optional<int> levelsToWin;
    // A lost attempt ends the run; otherwise the retry button is pressed and it goes on.
    bool stopOnLoss = true;
    // A cap on frames for the whole run.
    std::optional<int> maxFrames;
    // Steers every attempt in place of the levels' own solution files.
    const Solution* solution = nullptr;
    // Played back instead of autoplay: its events are the input. A frame whose state hash
    // differs from the recorded one ends the run with a failure naming it.
    const InputRecording* replay = nullptr;
    std::string replayName = "replay";  // the recording's file, for messages
    // Receives every frame's input and state hash, and the run's outcome.
    InputRecording* record = nullptr;
    // The finger autoplay uses: the mouse, or a finger's id (touch).
    int64_t pointer = engine::InputEvent::kMouse;
    // Hands a frame's input to the game and runs the frame; false stops the run (the window
    // was closed). Unset: the session's own router, headless.
    std::function<bool(const FrameInput&)> deliver;
    // Logs the characters' state changes.
    bool story = true;
    // Told about every attempt as it ends.
    std::function<void(const AttemptResult&)> attemptEnded;
    // Told the level index as an attempt begins, before the frame that presses play.
    std::function<void(int level)> attemptBegins;
};

// One line that says how a run went: each attempt's level, end and frames, and the state
// hash at the end. A replay that ends the same way has the same outcome.
std::string Outcome(const std::vector<AttemptResult>& results, uint64_t endStateHash);

// Plays the started session from its current level as a player would, through the input
// router: taps play, steers each level with its solution's stick (or replays the recording's
// events), and taps next after a win, until the options say stop.
std::vector<AttemptResult> PlayLevels(GameSession& session, const RunOptions& options);

}  // namespace play
