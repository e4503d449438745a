/*
 * Plays a random clip from a set at a point in the world, subject to one sound switch shared by
 * all sets. Both parts work through the current runtime: without one, PlayAudio does nothing and
 * the switch reads as on.
 */
#include "toolkit/services/audio_setting.h"

#include "engine/assets/registrar.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<AudioSetting>("AudioSetting")
                               .field("audioClips", &AudioSetting::audioClips)
                               .field("audioVolume", &AudioSetting::audioVolume);
}

void AudioSetting::PlayAudio(const engine::Vec3& position) const {
    engine::Runtime* rt = engine::Runtime::current();
    if (audioClips.empty() || !rt || !SoundOn()) return;
    // The empty check above guarantees that there is at least one index to draw.
    int index = engine::Random::range(0, static_cast<int>(audioClips.size()));
    rt->system<engine::AudioSystem>().playClipAtPoint(audioClips[size_t(index)], position,
                                                      audioVolume);
}

bool AudioSetting::SoundOn() {
    engine::Runtime* rt = engine::Runtime::current();
    // A runtime without a store (a tool, a test) has the switch at its default, on.
    return !rt || !rt->hasSettingsStore() || rt->settings().getInt(kSoundKey, 1) > 0;
}

void AudioSetting::SoundOn(bool on) {
    // Without a current runtime the choice is not stored.
    if (engine::Runtime* rt = engine::Runtime::current())
        rt->settings().setInt(kSoundKey, on ? 1 : 0);
}

}  // namespace Tamsel
