#pragma once
#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/core/math.h"

namespace engine {

// What a tween drives. The tween calls begin() once, when its delay is over, and then
// apply() with the eased progress: 0 is the start, 1 the end; back and elastic eases go a
// little beyond both.
class TweenTrack {
  public:
    virtual ~TweenTrack() = default;
    virtual void begin() = 0;
    virtual void apply(float progress) = 0;
};

// How each value type is interpolated: componentwise, integers rounded to the nearest,
// rotations along the shorter arc.
template <class T>
struct TweenLerp {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Vec4>,
                  "tweens drive float, int, Vec2, Vec3, Vec4 (Color) and Quat values");
    static T at(const T& a, const T& b, float p) { return a + (b - a) * p; }
};
template <>
struct TweenLerp<int> {
    static int at(int a, int b, float p) {
        return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * p));
    }
};
template <>
struct TweenLerp<Quat> {
    static Quat at(const Quat& a, const Quat& b, float p) {
        return glm::normalize(glm::slerp(a, b, p));
    }
};

// A value read through a getter when the tween begins (or given up front) and written
// through a setter on every update.
template <class T>
class ValueTrack final : public TweenTrack {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTrack(Getter get, Setter set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    ValueTrack(T start, T end, Setter set) : set_(std::move(set)), start_(start), end_(end) {}

    void begin() override {
        if (get_) start_ = get_();
    }
    void apply(float progress) override {
        if (set_) set_(TweenLerp<T>::at(start_, end_, progress));
    }

  private:
    Getter get_;
    Setter set_;
    T start_{};
    T end_;
};

// A rotation driven through Euler angles (degrees). Each angle takes the shorter way round
// to its end value, so (0, 0, 0) to (0, 0, 300) turns -60 degrees about z.
class EulerTrack final : public TweenTrack {
  public:
    using Getter = std::function<Quat()>;
    using Setter = std::function<void(const Quat&)>;

    EulerTrack(Getter get, Setter set, Vec3 endDegrees)
        : get_(std::move(get)), set_(std::move(set)), end_(endDegrees) {}

    void begin() override;
    void apply(float progress) override;

  private:
    Getter get_;
    Setter set_;
    Vec3 end_;
    Vec3 start_{0, 0, 0};
    Vec3 change_{0, 0, 0};
};

}  // namespace engine
