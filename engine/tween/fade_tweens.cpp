/*
 * Fades an opacity or a colour's alpha by wrapping the caller's getter and setter in a track and
 * starting it on the owner's TweenSystem. The start value is read in begin, so begin has to run
 * before apply, which blends from it towards the end value and writes the result.
 */
#include "engine/tween/fade_tweens.h"

#include <algorithm>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

class OpacityTrack final : public TweenTrack {
  public:
    OpacityTrack(std::function<float()> get, std::function<void(float)> set, float end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    // Without a getter the fade starts from 0.
    void begin() override { start_ = get_ ? get_() : 0; }
    void apply(float p) override {
        // Overshooting eases pass p outside 0 to 1: fading 0 to 1 at p = 1.1 would give 1.1, which
        // is held at 1.
        if (set_) set_(std::clamp(start_ + (end_ - start_) * p, 0.0f, 1.0f));
    }

  private:
    std::function<float()> get_;
    std::function<void(float)> set_;
    float end_;
    float start_ = 0;
};

class ColorAlphaTrack final : public TweenTrack {
  public:
    ColorAlphaTrack(std::function<Color()> get, std::function<void(const Color&)> set, float end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void begin() override { start_ = get_()[3]; }
    void apply(float p) override {
        Color c = get_();
        c[3] = std::clamp(start_ + (end_ - start_) * p, 0.0f, 1.0f);
        set_(c);
    }

  private:
    std::function<Color()> get_;
    std::function<void(const Color&)> set_;
    float end_;
    float start_ = 0;
};

}  // namespace

TweenHandle tweenOpacity(Component& owner, std::function<float()> get,
                         std::function<void(float)> set, float to, float duration) {
    return owner.runtime().system<TweenSystem>().start(
        std::make_unique<OpacityTrack>(std::move(get), std::move(set), to), duration, &owner);
}

TweenHandle tweenColorAlpha(Component& owner, std::function<Color()> get,
                            std::function<void(const Color&)> set, float to, float duration) {
    // ColorAlphaTrack calls both functions unchecked, and calling an empty std::function throws,
    // so no tween is started and the handle returned is inactive. OpacityTrack tests its own
    // instead.
    if (!get || !set) return {};
    return owner.runtime().system<TweenSystem>().start(
        std::make_unique<ColorAlphaTrack>(std::move(get), std::move(set), to), duration, &owner);
}

}  // namespace engine
