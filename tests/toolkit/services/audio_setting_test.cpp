/*
 * Plays through the null audio device, which records its one-shot sounds, so clip, position and
 * volume can be checked without hearing anything.
 */
#include "toolkit/services/audio_setting.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

using namespace engine;

TEST(AudioSetting, PlaysOneOfItsClipsAtThePositionAndNothingWithoutClips) {
    Runtime rt;
    NullAudioDevice* device = rt.system<AudioSystem>().nullDevice();
    ASSERT_NE(device, nullptr);
    Tamsel::AudioSetting none;
    none.PlayAudio({1, 2, 3});
    EXPECT_TRUE(device->played().empty());

    Tamsel::AudioSetting steps;
    steps.audioVolume = 0.4f;
    for (const char* name : {"a", "b", "c"})
        steps.audioClips.push_back(std::make_shared<AudioClip>(name, 1, std::vector<float>(64)));
    // A fixed seed makes the picks, and so the result, repeatable.
    Random::seed(7);
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) steps.PlayAudio({1, 2, 3});
    ASSERT_EQ(device->played().size(), 60u);
    for (const OneShotSound& s : device->played()) {
        heard.insert(s.clip->name());
        EXPECT_EQ(s.position, Vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(s.volume, 0.4f);
    }
    // With even picks, 60 plays would miss one of three clips less than once in a billion runs.
    EXPECT_EQ(heard.size(), 3u);
}
