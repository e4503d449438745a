#pragma once
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace play {

// What a reload of the level being played did.
struct LevelReload {
    std::string file;                 // the level's template, by asset path
    bool rebuilt = false;             // false: the level stays as it was (the last good version)
    std::vector<std::string> errors;  // every error line, as the log has them
};

// Reads the current level's files from disk again and rebuilds the level in place, the player
// born anew at its spawn place. A level file with errors is not used: the level being played
// stays, and the errors are returned (they are in the log too).
LevelReload ReloadCurrentLevel(engine::Runtime& rt);

}  // namespace play
