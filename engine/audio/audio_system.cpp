/*
 * Plays one-shot sounds and loads the clips they use. Each sound gets its left and right gains
 * once, from the listener's place at the moment it starts, then goes to the current device and
 * into a short history of recent sounds. A silent device stands in until a real one is set or
 * opened, so playing needs no check for one.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

SpatialGains spatialGains(const Vec3& position, const Vec3& listener, const Vec3& right,
                          float minDistance, float maxDistance) {
    Vec3 toSound = position - listener;
    float distance = glm::length(toSound);
    // The upper bound is raised to at least minDistance because std::clamp needs its bounds in
    // order.
    float clamped = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    // Full volume up to minDistance, then falling as its ratio to the distance: with 2 and 10 as
    // limits, a sound at 8 gets 2 / 8 = 0.25. Beyond 10 it stays at 0.2 and does not fade to
    // silence.
    float gain = minDistance > 0 ? minDistance / clamped : 1.0f;
    // -1 hard left .. 1 hard right; a sound at the listener is centred.
    float pan =
        distance > 1e-5f ? std::clamp(glm::dot(toSound / distance, right), -1.0f, 1.0f) : 0.0f;
    // The side nearer the sound keeps the full gain and the other one drops: a pan of 0.5 gives
    // 0.5 left and 1 right, before distance.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(&runtime), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    // Null selects the silent device, so device_ always points to something.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

bool AudioSystem::openPlatformDevice() {
    std::string error;
    std::unique_ptr<SdlAudioDevice> d = SdlAudioDevice::open(error);
    if (!d) {
        // The current device stays in place when opening fails.
        Log::warning("No audio output, sounds stay silent: " + error);
        return false;
    }
    device_ = std::move(d);
    return true;
}

void AudioSystem::playClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position,
                                  float volume) {
    if (!clip) return;
    OneShotSound sound;
    sound.position = position;
    sound.volume = volume;
    sound.time = runtime_->time().time;
    // Without a listener these gains keep their defaults, and position has no effect.
    SpatialGains gains;
    if (AudioListener* listener = runtime_->findFirst<AudioListener>()) {
        Transform& t = listener->transform();
        gains = spatialGains(position, t.position(), t.right());
    }
    // A negative volume becomes silence; otherwise it would flip the sign of the samples.
    float scale = std::max(0.0f, volume * masterVolume);
    sound.leftGain = gains.left * scale;
    sound.rightGain = gains.right * scale;
    sound.clip = std::move(clip);
    device_->play(sound);
    // Drops the oldest entry first, so the history never grows past kPlayedKept. The sound is
    // moved into it only after the device has received it.
    if (played_.size() == kPlayedKept) played_.pop_front();
    played_.push_back(std::move(sound));
}

void AudioSystem::playOneOf(std::span<const std::shared_ptr<const AudioClip>> clips,
                            const Vec3& position, float volume) {
    if (clips.empty()) return;
    size_t pick = static_cast<size_t>(Random::range(0, static_cast<int>(clips.size())));
    playClipAtPoint(clips[pick], position, volume);
}

std::shared_ptr<const AudioClip> AudioSystem::loadClip(std::string_view path, std::string& error) {
    std::string canonical = Assets::normalizePath(path);
    if (canonical.empty()) {
        error = "not a path inside the asset folder: \"" + std::string(path) + "\"";
        return nullptr;
    }
    // Keyed by the normalised path, so different spellings of one path share a clip. Failures are
    // not stored, so the next request tries the file again.
    if (auto it = clips_.find(canonical); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip =
        AudioClip::loadWav(runtime_->system<Assets>().root() / canonical, error);
    if (clip) clips_.emplace(canonical, clip);
    return clip;
}

}  // namespace engine
