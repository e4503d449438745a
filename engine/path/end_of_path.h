#pragma once

namespace engine {

// What a follower does past either end of a path: start over, turn back, or stay at the end.
// The values are stored in level files.
enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

// A distance along a path of the given length, brought into [0, length] by the rule.
float wrapPathDistance(float distance, float length, EndOfPathInstruction rule);

}  // namespace engine
