#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/level_runs.h"

namespace play {

// Plays every level's solution from a fresh save, each in a game of its own.
// lastLevel -1 means the last level of the list.
std::vector<AttemptResult> VerifyLevels(int firstLevel, int lastLevel, uint32_t seed);
// level, result, game seconds, frames, wall time; a failing level names its step below.
// How many levels the game's table holds (-1 when the game cannot start), read from a quiet
// session of its own, so a command line can be checked before anything plays.
int CountLevels();

std::string VerificationTable(const std::vector<AttemptResult>& rows);
bool AllWon(const std::vector<AttemptResult>& rows);

// A settings and analytics file pair in the temporary folder, removed when it goes.
class ScratchFiles {
  public:
    ScratchFiles();
    ~ScratchFiles();
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;
    std::string settings, analytics;
};

}  // namespace play
