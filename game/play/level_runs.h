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
    // Played back instead of autoplay; its clicks press the buttons.
    const InputRecording* replay = nullptr;
    // Receives every frame's input.
    InputRecording* record = nullptr;
    // Logs the characters' state changes.
    bool story = true;
    // Told about every attempt as it ends.
    std::function<void(const AttemptResult&)> attemptEnded;
    // Told the level index as an attempt begins, before the frame that presses play.
    std::function<void(int level)> attemptBegins;
};

// Plays the started session from its current level: presses play, steers each level with
// its solution (or the recording), and presses next after a win, until the options say stop.
std::vector<AttemptResult> PlayLevels(GameSession& session, const RunOptions& options);

}  // namespace play
