#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace play {

// What the player did before one frame: the stick, and the UI buttons clicked (by path).
struct FrameInput {
    engine::Vec2 stick{0};
    std::vector<std::string> clicks;
};

// Every input of a headless run, one entry per frame (one physics step each), with the seed
// and the starting level that make the run repeat exactly.
struct InputRecording {
    uint32_t seed = 0;
    int level = 0;
    std::vector<FrameInput> frames;

    // False, with the reason, when the file cannot be written.
    bool save(const std::string& path, std::string& error) const;
    // Nothing, with the file and line in `error`, when the file cannot be used.
    static std::optional<InputRecording> load(const std::string& path, std::string& error);
};

}  // namespace play
