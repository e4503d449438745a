#pragma once
#include <functional>

class PlayerBody;

// A character bashing a living one it bumped into: the body stops, faces the target and
// plays "Bash"; at the middle of the animation the target dies, the body moves again and
// keeps the killed body in catchBody for a second, so that it cannot be caught at once.
// The blow pushes the killed body, which falls away from the basher.
namespace PlayerBash {

inline constexpr float kBashPoint = 0.5f;  // normalized time of "Bash" at which the target dies
inline constexpr float kGrace = 1.0f;      // seconds the killed body stays in catchBody
// Speed (m/s) the blow gives the killed body, away from the basher and a little upwards.
inline constexpr float kPush = 2.5f;
inline constexpr float kPushLift = 0.5f;

// Starts the bash unless one is under way. afterKill runs once the target has died (when
// the body is still there).
void Start(PlayerBody& body, PlayerBody& target, std::function<void()> afterKill = {});

}  // namespace PlayerBash
