#pragma once
#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// The platform's audio output through SDL: a float stereo stream that mixes the voices of
// the one-shot sounds on SDL's audio thread. Voices are handed over under the device lock.
class SdlAudioDevice : public AudioDevice {
  public:
    // The most sounds heard at once; a new one past it replaces the oldest.
    static constexpr int kMaxVoices = 32;

    // Null, with the reason in `error`, when SDL has no audio output to give.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;

    const char* name() const override { return "sdl"; }
    void play(const OneShotSound& sound) override;
    int voiceCount() const override;

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int frame = 0;
        float left = 1;
        float right = 1;
    };

    SdlAudioDevice() = default;
    static void callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    std::vector<Voice> voices_;  // touched only under the device lock
};

}  // namespace engine
