#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace Tamsel {

// A set of interchangeable sounds (footsteps, hits) and their volume, filled in the editor.
struct AudioSetting {
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    float audioVolume = 1;

    // One clip, picked at random, played once at a world position; nothing without clips
    // or while the player has turned the sound off.
    void PlayAudio(const engine::Vec3& position) const;

    // The player's sound switch, kept in the settings store under kSoundKey (an int; absent
    // or above 0 is on). Read at every sound, so a change is heard at once.
    static constexpr const char* kSoundKey = "Sound";
    static bool SoundOn();
    static void SoundOn(bool on);
};

}  // namespace Tamsel
