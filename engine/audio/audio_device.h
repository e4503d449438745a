#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class AudioClip;

// One one-shot sound as the game asked for it, with the gains the listener hears it at.
struct OneShotSound {
    std::shared_ptr<const AudioClip> clip;
    Vec3 position{0};
    float volume = 1;  // as asked for, before distance and master volume
    double time = 0;   // scaled game time when it started
    float leftGain = 1;
    float rightGain = 1;
};

// Where one-shot sounds go: the speakers, or nowhere.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual void play(const OneShotSound& sound) = 0;
    // Sounds still sounding.
    virtual int voiceCount() const = 0;
};

// Headless: nothing is heard; every sound is recorded for tests and tools.
class NullAudioDevice : public AudioDevice {
  public:
    const char* name() const override { return "null"; }
    void play(const OneShotSound& sound) override { played_.push_back(sound); }
    int voiceCount() const override { return 0; }

    const std::vector<OneShotSound>& played() const { return played_; }
    void clear() { played_.clear(); }

  private:
    std::vector<OneShotSound> played_;
};

}  // namespace engine
