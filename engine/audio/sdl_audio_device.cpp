/*
 * Plays one-shot sounds by mixing them into a float stereo stream that SDL pulls through
 * callback(). The game side adds voices in play() under the device lock, which SDL also holds
 * while callback() runs, so mix() walks and trims the same list without locking. open() starts the
 * subsystem, then the device, and the destructor undoes both in reverse.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    d->voices_.reserve(kMaxVoices);
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // With 0 allowed changes SDL converts to the hardware's format itself, so mix() can count on
    // float stereo.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->device_ == 0) {
        error = SDL_GetError();
        // device_ is still 0, so the destructor returns early and the subsystem is released only
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::play(const OneShotSound& sound) {
    if (!sound.clip || sound.clip->frames() == 0) return;
    SDL_LockAudioDevice(device_);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({sound.clip, 0, sound.leftGain, sound.rightGain});
    SDL_UnlockAudioDevice(device_);
}

int SdlAudioDevice::voiceCount() const {
    SDL_LockAudioDevice(device_);
    int n = static_cast<int>(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return n;
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::mix(float* out, int frames) {
    // SDL does not clear the buffer, and the voices below are added onto it.
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    for (Voice& v : voices_) {
        std::span<const float> s = v.clip->samples();
        int channels = v.clip->channels();
        // A 1500-frame clip in 1024-frame buffers gives 1024, then 476, and is then erased.
        int n = std::min(frames, v.clip->frames() - v.frame);
        for (int i = 0; i < n; ++i) {
            size_t at = static_cast<size_t>(v.frame + i) * static_cast<size_t>(channels);
            float l = s[at];
            float r = channels == 2 ? s[at + 1] : l;
            out[2 * i] += l * v.left;
            out[2 * i + 1] += r * v.right;
        }
        v.frame += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.frame >= v.clip->frames(); });
    // Voices add up past full scale: two at 0.8 make 1.6, cut to 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
