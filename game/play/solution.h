#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Assets;
}

namespace play {

// One move of a level's solution.
struct SolutionStep {
    enum class Kind { Walk, Wait, WaitState };
    Kind kind = Kind::Wait;
    engine::Vec2 point{0};  // Walk: the x, z to reach
    float within = 0.35f;   // Walk: how near counts as there
    float seconds = 0;      // Wait: how long to stand
    std::string state;      // WaitState: the steered character's state name
    float timeout = 20;     // Walk, WaitState: seconds before the step has failed

    // "walk to 3, 6", "wait 1.5 s", "wait until Alive": how a failing step is named.
    std::string describe() const;
};

// A short script that wins a level: moves of the steered character through the stick.
struct Solution {
    std::string file;
    std::vector<SolutionStep> steps;
    // Seconds the level may take to end once the steps are done.
    float settle = 8;
};

// Reads a solution file under the asset folder. Problems are logged with the file and the
// step's place; a file that cannot be used gives nothing.
std::optional<Solution> LoadSolution(engine::Assets& assets, const std::string& path);
// The solution file of a level template, by the template's name: "Level_Walk" ->
// "solutions/Level_Walk.json".
std::string SolutionPathFor(const std::string& levelTemplateName);

}  // namespace play
