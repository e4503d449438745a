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

    // One clip, picked at random, played once at a world position; nothing without clips.
    void PlayAudio(const engine::Vec3& position) const;
};

}  // namespace Tamsel
