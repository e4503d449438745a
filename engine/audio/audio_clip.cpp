/*
 * Makes clips in the mixer's format. Loading reads the whole WAV file, passes it through an SDL
 * audio stream and hands the converted floats to the constructor, which trims them to whole
 * frames.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), samples_(std::move(samples)) {
    // Uses the clamped channel count, so the divisor is never zero. Five samples in two channels
    // become 5 - 5 % 2 = 4, that is two frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::loadWav(const std::filesystem::path& file,
                                                    std::string& error) {
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &data, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    // Owns SDL's buffer from here on, so every later return releases it.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(data, &SDL_FreeWAV);

    // Let SDL's converter do format, rate and channel changes in one pass.
    int channels = std::min<int>(wavFormat.channels, 2);
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                           static_cast<Uint8>(channels), kSampleRate),
        &SDL_FreeAudioStream);
    // The flush tells the stream that no more input follows; without it, samples held back for
    // resampling could be missing from the end of the clip.
    if (!stream || SDL_AudioStreamPut(stream.get(), wav.get(), static_cast<int>(bytes)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = std::string("cannot convert the samples: ") + SDL_GetError();
        return nullptr;
    }
    // SDL counts bytes, the vector counts floats.
    std::vector<float> samples(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())) /
                               sizeof(float));
    int got = SDL_AudioStreamGet(stream.get(), samples.data(),
                                 static_cast<int>(samples.size() * sizeof(float)));
    if (got < 0) {
        error = std::string("cannot convert the samples: ") + SDL_GetError();
        return nullptr;
    }
    // Keeps only what was delivered, which may be less than was asked for.
    samples.resize(static_cast<size_t>(got) / sizeof(float));
    return std::make_shared<const AudioClip>(file.stem().string(), channels, std::move(samples));
}

}  // namespace engine
