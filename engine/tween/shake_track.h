#pragma once
#include <functional>
#include <vector>

#include "engine/tween/tween_track.h"

namespace engine {

// A position that jitters about its start: a chain of offsets, each turned back against
// the one before within `randomness` degrees, walked through in equal steps and ending on
// the start again. The offsets are drawn from the engine's random generator when the shake
// begins.
class ShakeTrack final : public TweenTrack {
  public:
    struct Settings {
        float duration = 1;
        Vec3 strength{1, 1, 1};
        int vibrato = 10;
        float randomness = 90;
        bool snapping = false;
        bool fadeOut = true;
    };
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    ShakeTrack(Getter get, Setter set, const Settings& settings)
        : get_(std::move(get)), set_(std::move(set)), settings_(settings) {}

    void begin() override;
    void apply(float progress) override;

  private:
    Getter get_;
    Setter set_;
    Settings settings_;
    Vec3 origin_{0, 0, 0};
    std::vector<Vec3> offsets_;  // the last one is zero: the shake ends where it began
};

}  // namespace engine
