#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/input_event.h"

namespace play {

// What the player did before one frame: pointer and key events, in the order they came.
struct FrameInput {
    std::vector<engine::InputEvent> events;
};

// Every input of a headless run, one entry per frame (one physics step each), with the seed
// and the starting level that make the run repeat exactly, the state hash after each frame
// and the run's outcome, so that a replay can tell where it went another way.
struct InputRecording {
    uint32_t seed = 0;
    int level = 0;
    std::vector<FrameInput> frames;
    std::vector<uint64_t> stateHashes;  // one per frame
    std::string outcome;                // "level 2 won 345 frames; ..."

    // False, with the reason, when the file cannot be written.
    bool save(const std::string& path, std::string& error) const;
    // Nothing, with the file and line in `error`, when the file cannot be used.
    static std::optional<InputRecording> load(const std::string& path, std::string& error);
};

}  // namespace play
