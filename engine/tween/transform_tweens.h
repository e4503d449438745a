#pragma once
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Transform;

// Tweens of a transform. Each belongs to the transform's object: killTweens(transform) or
// killTarget(transform) finds it, and it dies with the object.
TweenHandle tweenPosition(Transform& t, const Vec3& to, float duration);
TweenHandle tweenLocalPosition(Transform& t, const Vec3& to, float duration);
TweenHandle tweenLocalScale(Transform& t, const Vec3& to, float duration);
TweenHandle tweenLocalScale(Transform& t, float uniform, float duration);
// Euler forms (degrees) turn each angle the shorter way round; quaternion forms take the
// shorter arc.
TweenHandle tweenLocalRotation(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle tweenLocalRotation(Transform& t, const Quat& to, float duration);
TweenHandle tweenRotation(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle tweenRotation(Transform& t, const Quat& to, float duration);

// Shakes the local position about where it is when the shake begins, and ends there.
// vibrato: shakes per second; randomness: degrees (0..180) each shake may turn away from
// straight back; snapping: offsets in whole units; fadeOut: shakes shrink to nothing.
TweenHandle shakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle shakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);

// Kills the tweens of the transform's object; returns how many.
int killTweens(Transform& t, bool complete = false);

}  // namespace engine
