/*
 * Feeds QualityLevelManager frames of a chosen length and checks when it lowers the quality level
 * and when it switches itself off. Device owns the Runtime, puts the component on an object and
 * notes each level change with its real time. A drop replaces the component with a new one on the
 * same object, so a pointer taken before a drop must not be used after it.
 */
#include "toolkit/services/quality_level_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;
using Tamsel::QualityLevelManager;

namespace {

struct LevelChange {
    double realTime;
    int level;
};

// A device that runs every frame in `frameTime` of real time, tuned until the component is
// off or `seconds` of real time have passed.
struct Device {
    Runtime rt;
    SceneObject* holder = nullptr;
    std::vector<LevelChange> changes;

    explicit Device(int startLevel) {
        rt.quality().setLevel(startLevel);
        holder = rt.createObject("Quality");
        holder->addComponent<QualityLevelManager>();
    }
    // Looks the component up on each call because a level drop puts a new one in its place.
    QualityLevelManager* manager() { return holder->getComponent<QualityLevelManager>(); }
    void run(float frameTime, double seconds) {
        // The limit is a mark on the runtime's unscaled clock, not a duration counted from this
        // call. It also ends the loop when game time stands still.
        while (rt.time().unscaledTime < seconds) {
            int before = rt.quality().level();
            rt.frame(frameTime);
            if (rt.quality().level() != before)
                changes.push_back({rt.time().unscaledTime, rt.quality().level()});
            QualityLevelManager* m = manager();
            if (m && !m->enabled()) return;
        }
    }
};

TEST(QualityLevelManager, ASlowDeviceDropsALevelAboutEveryTwoSecondsDownToTheLowest) {
    ScopedLogCapture log;
    Device d(3);
    d.run(0.1f, 60);
    ASSERT_EQ(d.changes.size(), 3u);
    double last = 0;
    for (size_t i = 0; i < d.changes.size(); ++i) {
        // From level 3 the drops give 2, 1 and 0.
        EXPECT_EQ(d.changes[i].level, 2 - int(i));
        EXPECT_NEAR(d.changes[i].realTime - last, 2.0, 0.45) << "drop " << i;
        last = d.changes[i].realTime;
    }
    // At the lowest level the next low score ends the tuning.
    QualityLevelManager* m = d.manager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(d.rt.quality().level(), 0);
    EXPECT_EQ(log->count("Start try count quality again!"), 3);
    EXPECT_TRUE(log->contains("Now quality: <color=#00FFFF>Very Low</color>"));
    // Every restart begins from the constructor defaults, whatever the old one was set to.
    EXPECT_EQ(d.holder->getComponents<QualityLevelManager>().size(), 1u);
}

TEST(QualityLevelManager, ARestartBeginsFromTheConstructorDefaultsNotTheEditorValues) {
    Device d(3);
    QualityLevelManager* old = d.manager();
    // At 20 frames per second the device is under the edited limit of 30 but over the default of
    // 15, so the drop shows that the edited values were in force until then.
    old->times = 1;
    old->lowerFps = 30;
    old->PollingRate = 0.05f;
    while (d.rt.quality().level() == 3 && d.rt.time().unscaledTime < 5) d.rt.frame(1.0f / 20);
    ASSERT_EQ(d.rt.quality().level(), 2);
    std::vector<QualityLevelManager*> all = d.holder->getComponents<QualityLevelManager>();
    ASSERT_EQ(all.size(), 1u);
    // The old pointer is only compared here, since its component has been replaced.
    EXPECT_NE(all[0], old);
    EXPECT_EQ(all[0]->lowerFps, 15.0f);
    EXPECT_EQ(all[0]->PollingRate, 0.25f);
    EXPECT_LE(all[0]->_framesCount, 1);
}

TEST(QualityLevelManager, AFastDeviceKeepsItsLevelAndStopsAfterTwentyPolls) {
    ScopedLogCapture log;
    Device d(3);
    QualityLevelManager* m = d.manager();
    int polls = 0;
    float score = m->times;
    while (m->enabled() && d.rt.time().unscaledTime < 30) {
        d.rt.frame(1.0f / 60);
        // A poll is recognised by a changed score, so one that left the score alone would not be
        // counted.
        if (m->times != score) ++polls;
        score = m->times;
    }
    EXPECT_EQ(polls, 20);
    // Twenty polls of 0.25 s make 5 s. Each can only happen on a whole frame, and at 16 frames a
    // poll the total is 5.33 s.
    EXPECT_NEAR(d.rt.time().unscaledTime, 5.3, 0.3);
    EXPECT_EQ(d.rt.quality().level(), 3);
    EXPECT_TRUE(log->contains("Now quality: <color=#00FFFF>High</color>"));
}

TEST(QualityLevelManager, TenSecondsOfGameTimeEndTheTuningWhateverTheScore) {
    // Fast-forwarded game time: slow polls, but the game-time budget runs out first.
    Device d(3);
    d.rt.time().timeScale = 5;
    d.run(0.1f, 30);
    QualityLevelManager* m = d.manager();
    EXPECT_FALSE(m->enabled());
    EXPECT_GE(m->_framesDeltaSum, 10.0f);
    // A score above zero shows that the game-time limit, not a low score, ended the tuning.
    EXPECT_GT(m->times, 0.0f);
    EXPECT_EQ(d.rt.quality().level(), 3);
}

TEST(QualityLevelManager, PollsWithoutGameTimeAreSkippedNotCountedAsSlow) {
    Device d(3);
    d.rt.time().timeScale = 0;
    d.run(0.1f, 5);
    QualityLevelManager* m = d.manager();
    EXPECT_TRUE(m->enabled());
    EXPECT_EQ(m->times, 8.0f);
    EXPECT_EQ(d.rt.quality().level(), 3);
    EXPECT_TRUE(d.changes.empty());
}

}  // namespace
