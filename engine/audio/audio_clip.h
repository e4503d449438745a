#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound in the mixer's own format: 32-bit float samples at kSampleRate, interleaved when
// it has two channels. Clips are shared read-only, like every other asset.
class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    // samples.size() must be a multiple of channels (1 or 2); a partial last frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }
    std::span<const float> samples() const { return samples_; }

    // Reads a WAV file and converts it to the mixer's format (more than two channels are
    // mixed down to two). Null, with the reason in `error`, when the file cannot be used.
    static std::shared_ptr<const AudioClip> loadWav(const std::filesystem::path& file,
                                                    std::string& error);

  private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine

// Level files name clips by asset path; every user of clips gets the reader.
#include "engine/audio/audio_clip_field.h"
