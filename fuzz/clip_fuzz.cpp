// Arbitrary bytes as an animation clip, sampled at every kind of time: nothing may crash or
// read past a key array.
#include <cmath>
#include <limits>

#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    auto path = writeFuzzFile(data, size, "fuzz.clip.json");
    engine::ClipLoadResult result = engine::loadAnimationClip(path.string());
    if (!result.clip) return 0;
    const engine::AnimationClip& clip = *result.clip;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float times[] = {0,
                           0.5f,
                           1,
                           -1,
                           clip.length,
                           clip.length * 2,
                           1e30f,
                           -1e30f,
                           kInf,
                           -kInf,
                           std::numeric_limits<float>::quiet_NaN()};
    float sum = 0;
    for (float seconds : times) {
        const float t = clip.localTime(seconds);
        for (const engine::RotationTrack& track : clip.tracks) sum += track.sample(t).w;
        sum += clip.rootHeight.sample(t);
        // The raw time too: samplers must hold for any value, not only a clip-local one.
        for (const engine::RotationTrack& track : clip.tracks) sum += track.sample(seconds).w;
        sum += clip.rootHeight.sample(seconds);
    }
    volatile float keep = sum;
    (void)keep;
    return 0;
}
