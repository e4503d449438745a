/*
 * Starts tweens on a Transform by wrapping its getters and setters in lambdas and handing them to
 * the TweenSystem of its object's runtime. The lambdas hold the transform by reference, so each
 * call also passes it as the target, which ties the tween to the object's lifetime. Shakes take
 * the same route with a ShakeTrack of their own.
 */
#include "engine/tween/transform_tweens.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/tween/shake_track.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

TweenSystem& tweensOf(Transform& t) {
    return t.object().runtime().system<TweenSystem>();
}

}  // namespace

TweenHandle tweenPosition(Transform& t, const Vec3& to, float duration) {
    // Getter and setter must work in the same space: mixing a world getter with a local setter
    // would make a parented object jump on the first update.
    return tweensOf(t).to([&t] { return t.position(); }, [&t](const Vec3& p) { t.setPosition(p); },
                          to, duration, t);
}

TweenHandle tweenLocalPosition(Transform& t, const Vec3& to, float duration) {
    return tweensOf(t).to([&t] { return t.localPosition(); },
                          [&t](const Vec3& p) { t.setLocalPosition(p); }, to, duration, t);
}

TweenHandle tweenLocalScale(Transform& t, const Vec3& to, float duration) {
    return tweensOf(t).to([&t] { return t.localScale(); },
                          [&t](const Vec3& s) { t.setLocalScale(s); }, to, duration, t);
}

TweenHandle tweenLocalScale(Transform& t, float uniform, float duration) {
    // The one number fills all three axes, so 0.5 aims at (0.5, 0.5, 0.5).
    return tweenLocalScale(t, Vec3(uniform), duration);
}

TweenHandle tweenLocalRotation(Transform& t, const Vec3& eulerDegrees, float duration) {
    // The goal is in Euler degrees while the getter and setter deal in quaternions, so this goes
    // through rotateTo; the quaternion overload uses to.
    return tweensOf(t).rotateTo([&t] { return t.localRotation(); },
                                [&t](const Quat& q) { t.setLocalRotation(q); }, eulerDegrees,
                                duration, t);
}

TweenHandle tweenLocalRotation(Transform& t, const Quat& to, float duration) {
    return tweensOf(t).to([&t] { return t.localRotation(); },
                          [&t](const Quat& q) { t.setLocalRotation(q); }, to, duration, t);
}

TweenHandle tweenRotation(Transform& t, const Vec3& eulerDegrees, float duration) {
    return tweensOf(t).rotateTo([&t] { return t.rotation(); },
                                [&t](const Quat& q) { t.setRotation(q); }, eulerDegrees, duration,
                                t);
}

TweenHandle tweenRotation(Transform& t, const Quat& to, float duration) {
    return tweensOf(t).to([&t] { return t.rotation(); }, [&t](const Quat& q) { t.setRotation(q); },
                          to, duration, t);
}

TweenHandle shakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    // Filled by position, so the order must follow the fields of Settings; swapping the two bools
    // would still compile. The duration here sets how many offsets are drawn and the one given to
    // start sets how long they play, so both must be the same for vibrato to mean shakes per
    // second.
    ShakeTrack::Settings settings{duration, strength, vibrato, randomness, snapping, fadeOut};
    auto track =
        std::make_unique<ShakeTrack>([&t] { return t.localPosition(); },
                                     [&t](const Vec3& p) { t.setLocalPosition(p); }, settings);
    // The offsets already carry the rhythm; an ease would bunch them up.
    return tweensOf(t).start(std::move(track), duration, t).setEase(Ease::Linear);
}

TweenHandle shakePosition(Transform& t, float duration, float strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    // Vec3(strength) selects the overload above, with equal strength on each axis.
    return shakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

int killTweens(Transform& t, bool complete) {
    // The lookup may find no TweenSystem, in which case there is nothing to kill and the count is
    // 0.
    auto* tweens = t.object().runtime().findSystem<TweenSystem>();
    return tweens ? tweens->killTarget(t, complete) : 0;
}

}  // namespace engine
