#pragma once
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/runtime.h"

namespace engine {

// Stereo gains of a sound at `position` heard by a listener at `listener` facing with
// `right` as its right axis: full volume within minDistance, then falling as
// minDistance / distance (the usual logarithmic roll-off) down to its value at maxDistance.
struct SpatialGains {
    float left = 1;
    float right = 1;
};
SpatialGains spatialGains(const Vec3& position, const Vec3& listener, const Vec3& right,
                          float minDistance = 1, float maxDistance = 500);

// The audio service, rt.system<AudioSystem>(): plays one-shot positional sounds on its
// device and loads clips from the asset folder, each file once. It starts on the null
// device; a window opens the platform's output with openPlatformDevice().
class AudioSystem : public System {
  public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // Scales every sound; 0 silences the game.
    float masterVolume = 1;

    AudioDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<AudioDevice> device);
    // The null device when it is the one installed (headless), else null.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }
    // Switches to SDL's audio output; keeps the current device and warns when there is none.
    bool openPlatformDevice();

    // Plays the whole clip once at a world position, heard from the first live listener
    // (centred and undimmed when there is none). A missing clip plays nothing.
    void playClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position,
                         float volume = 1);
    // One of the clips, drawn uniformly by the engine's random; nothing when there are none.
    void playOneOf(std::span<const std::shared_ptr<const AudioClip>> clips, const Vec3& position,
                   float volume = 1);

    // The last sounds started, oldest first, on whatever device (kPlayedKept at most): what
    // the game played, for tests and tools, also when the speakers are real.
    static constexpr size_t kPlayedKept = 256;
    const std::deque<OneShotSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

    // The clip at an asset path ("sounds/shot.wav"), read on first use. Null, with the
    // reason in `error`, for a bad path or an unreadable file.
    std::shared_ptr<const AudioClip> loadClip(std::string_view path, std::string& error);

  private:
    Runtime* runtime_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::deque<OneShotSound> played_;
};

}  // namespace engine
