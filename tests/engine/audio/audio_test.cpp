/*
 * Plays sounds through the audio system and checks what reaches the device. Most tests stay on the
 * null device, which keeps a record of each sound with its clip, place, time and gains, so no
 * sound hardware is needed. Others load clips from the shipped assets, directly or through a
 * component field in a template, and check sharing and error reports. The last one switches to the
 * platform device and is skipped where that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// A component of a level file with a list of clips, as weapons have.
class ClipHolder : public Component {
  public:
    std::vector<std::shared_ptr<const AudioClip>> clips;
};
const auto kClipHolder = Registrar<ClipHolder>("TestClipHolder").field("clips", &ClipHolder::clips);

class AudioTest : public ::testing::Test {
  protected:
    // Clip paths such as "sounds/shot.wav" are resolved against this root, so it is set before a
    // test body loads anything.
    AudioTest() { rt.system<Assets>().setRoot(TEST_ASSETS_DIR); }
    AudioSystem& audio() { return rt.system<AudioSystem>(); }
    // Makes a mono clip of constant samples in memory, so playback tests do not depend on files;
    // the length sets the sample count.
    std::shared_ptr<const AudioClip> tone(float seconds) {
        return std::make_shared<const AudioClip>(
            "tone", 1,
            std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
    }
    Runtime rt;
};

TEST_F(AudioTest, HeadlessSoundsAreRecordedWithClipPlaceVolumeAndTime) {
    auto clip = tone(0.1f);
    // Ten frames of 0.05 s put the clock at 0.5 s, the time expected in the record.
    rt.runFrames(10, 0.05f);
    audio().playClipAtPoint(clip, {1, 2, 3}, 0.3f);
    audio().playClipAtPoint(nullptr, {0, 0, 0});  // nothing to play
    ASSERT_NE(audio().nullDevice(), nullptr);
    const auto& played = audio().nullDevice()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, clip);
    EXPECT_EQ(played[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(played[0].volume, 0.3f);
    EXPECT_NEAR(played[0].time, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(played[0].leftGain, 0.3f);  // no listener: centred, undimmed
}

TEST_F(AudioTest, ListenerPansAndDimsByDistance) {
    struct Case {
        Vec3 position;
        float left, right;
    };
    // The listener faces +z, so +x is its right.
    for (Case c : {Case{{0, 0, 0}, 1, 1}, Case{{0, 0, 0.5f}, 1, 1}, Case{{0, 0, 4}, 0.25f, 0.25f},
                   Case{{2, 0, 0}, 0, 0.5f}, Case{{-2, 0, 0}, 0.5f, 0},
                   Case{{0, 0, 1000}, 0.002f, 0.002f}}) {
        SpatialGains g = spatialGains(c.position, Vec3(0), kRight);
        EXPECT_NEAR(g.left, c.left, 1e-5f) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(g.right, c.right, 1e-5f) << c.position.x << "," << c.position.z;
    }

    SceneObject* ears = rt.createObject("Ears");
    ears->addComponent<AudioListener>();
    ears->transform().setPosition({10, 0, 0});
    ears->transform().setEulerAngles({0, 180, 0});  // facing -z: its right is -x
    audio().masterVolume = 0.5f;
    // The sound is 2 units towards -x, the listener's right: 1/2 for distance times 0.5 master
    // volume gives 0.25 on the right and 0 on the left.
    audio().playClipAtPoint(tone(0.1f), {8, 0, 0}, 1);
    const OneShotSound& s = audio().nullDevice()->played().back();
    EXPECT_NEAR(s.leftGain, 0, 1e-5f);
    EXPECT_NEAR(s.rightGain, 0.25f, 1e-5f);
}

TEST_F(AudioTest, ShippedSoundsLoadOnceInTheMixersFormat) {
    std::string error;
    for (const char* path : {"sounds/shot.wav", "sounds/explosion.wav", "sounds/hit.wav"}) {
        auto clip = audio().loadClip(path, error);
        ASSERT_TRUE(clip) << path << ": " << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 1.0f);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f) << path;  // not silence
        // Another spelling of the same path gives the same clip object, so the file is not held
        // twice.
        EXPECT_EQ(audio().loadClip(std::string("./") + path, error), clip);
    }
    EXPECT_NEAR(audio().loadClip("sounds/shot.wav", error)->length(), 0.18f, 1e-3f);
}

TEST_F(AudioTest, BadClipPathsAreRefusedWithAReason) {
    std::string error;
    // The path climbs out of the asset root, and the reason must name the file.
    EXPECT_FALSE(audio().loadClip("../outside.wav", error));
    EXPECT_NE(error.find("outside.wav"), std::string::npos);
    EXPECT_FALSE(audio().loadClip("sounds/missing.wav", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(audio().loadClip("scenes/build.json", error));  // not a WAV file
}

TEST_F(AudioTest, LevelFilesNameClipsByPathAndBadOnesAreReportedInPlace) {
    // Keeps the expected error off the console while the capture still records it. The switch is
    // static and outlives the test, so it is turned back on before the first assertion that could
    // leave early.
    Log::setConsoleEnabled(false);
    ScopedLogCapture cap;
    auto tmpl = rt.system<Assets>().templateFromText(
        R"({"components": [{"type": "TestClipHolder",
              "fields": {"clips": ["sounds/shot.wav", "sounds/nope.wav", null]}}]})",
        "gun");
    Log::setConsoleEnabled(true);
    auto* holder = tmpl->instantiate(rt)->getComponent<ClipHolder>();
    // A failed or null entry keeps its place as an empty pointer, so indexes still match the file.
    ASSERT_EQ(holder->clips.size(), 3u);
    EXPECT_TRUE(holder->clips[0]);
    EXPECT_FALSE(holder->clips[1]);
    EXPECT_FALSE(holder->clips[2]);
    EXPECT_TRUE(cap->contains(
        "gun: /components/0/fields/clips/1: cannot load the sound \"sounds/nope.wav\""));
}

TEST_F(AudioTest, PlatformDeviceTakesVoices) {
    // SDL's dummy driver under test: a real mixer without speakers.
    if (!audio().openPlatformDevice()) GTEST_SKIP() << "no SDL audio driver";
    EXPECT_STREQ(audio().device().name(), "sdl");
    // Ten seconds is long enough for the voice to be still playing when it is counted.
    audio().playClipAtPoint(tone(10), {0, 0, 0});
    EXPECT_EQ(audio().device().voiceCount(), 1);
    // The null device is gone once the platform device has taken its place.
    EXPECT_EQ(audio().nullDevice(), nullptr);
}

}  // namespace
