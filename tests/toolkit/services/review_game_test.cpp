/*
 * Takes ReviewGame through its request and launch steps against the runtime's store review
 * service, whose answers and errors the tests control. OpenReview starts the routine, and frames
 * carry it on once the store has answered. The fixture keeps a settings file on disk, so a second
 * Runtime sees what an earlier one stored. Results are read from the store's counters, the
 * settings and the log.
 */
#include "toolkit/services/review_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/services/outside_services.h"

using namespace engine;
using Tamsel::ReviewGame;

namespace {

// A device: a store file that outlives each "launch" of the application (a Runtime).
class ReviewGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time off each other's file.
        file_ = std::filesystem::temp_directory_path() /
                ("review-game-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file_);
    }
    void TearDown() override { std::filesystem::remove(file_); }

    std::unique_ptr<Runtime> launch() {
        auto rt = std::make_unique<Runtime>();
        rt->setSettingsStore(std::make_shared<SettingsStore>(file_));
        return rt;
    }
    // OnlyOnce is set after the component is added, which is early enough because it is needed
    // only once OpenReview is called.
    static ReviewGame* review(Runtime& rt, bool onlyOnce) {
        auto* r = rt.createObject("Review")->addComponent<ReviewGame>();
        r->OnlyOnce = onlyOnce;
        return r;
    }
    static StoreReviewService& store(Runtime& rt) { return rt.system<OutsideServices>().review(); }

    std::filesystem::path file_;
};

TEST_F(ReviewGameTest, OnlyOnceAsksOncePerInstallEvenAcrossRestarts) {
    {
        // The block destroys the first Runtime before the second launch, so the settings file is
        // the only link between them.
        auto rt = launch();
        ScopedLogCapture log;
        ReviewGame* r = review(*rt, true);
        r->OpenReview();
        rt->frame(0.02f);
        r->OpenReview();
        rt->frame(0.02f);
        EXPECT_EQ(store(*rt).requests(), 1);
        EXPECT_EQ(store(*rt).promptsShown(), 1);
        EXPECT_EQ(log->count("Open Review over! "), 1);
        EXPECT_EQ(rt->settings().getInt("ReviewGame"), 1);
    }
    auto rt = launch();
    ReviewGame* r = review(*rt, true);
    r->OpenReview();
    rt->frame(0.02f);
    // This Runtime has its own store service with its own count, so zero means that this launch
    // sent no request.
    EXPECT_EQ(store(*rt).requests(), 0);
}

TEST_F(ReviewGameTest, WithoutOnlyOnceEveryCallAsksAndNothingIsStored) {
    auto rt = launch();
    ReviewGame* r = review(*rt, false);
    r->OpenReview();
    r->OpenReview();
    rt->frame(0.02f);
    EXPECT_EQ(store(*rt).requests(), 2);
    // Asks for the key itself, because a stored zero would also be a write.
    EXPECT_FALSE(rt->settings().hasKey("ReviewGame"));
}

TEST_F(ReviewGameTest, TheRoutineWaitsForTheStoreAndKeepsTheTokenUntilTheLaunchAnswers) {
    auto rt = launch();
    ReviewGame* r = review(*rt, true);
    store(*rt).holdAnswers = true;
    r->OpenReview();
    // The key is written before the store has answered.
    EXPECT_EQ(rt->settings().getInt("ReviewGame"), 1);
    rt->frame(0.02f);
    EXPECT_EQ(store(*rt).launches(), 0);
    // Answers the request. The next frame lets the routine resume and start the launch, which is
    // then held in turn.
    store(*rt).answerPending();
    rt->frame(0.02f);
    EXPECT_EQ(store(*rt).launches(), 1);
    EXPECT_TRUE(r->_playReviewInfo.has_value());
    ScopedLogCapture log;
    store(*rt).answerPending();
    rt->frame(0.02f);
    EXPECT_FALSE(r->_playReviewInfo.has_value());
    EXPECT_TRUE(log->contains("Open Review over! "));
}

TEST_F(ReviewGameTest, FailuresEndSilentlyAndOnlyOnceDoesNotRetry) {
    struct Case {
        ReviewErrorCode request, launch;
        int launches;
    };
    // A failed request never reaches the launch, so launches stay at 0. A failed launch has been
    // attempted once, but still shows no prompt.
    for (Case c : {Case{ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, 0},
                   Case{ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound, 1}}) {
        // Without this the key stored by the first case would block the request of the second.
        std::filesystem::remove(file_);
        auto rt = launch();
        ScopedLogCapture log;
        store(*rt).requestError = c.request;
        store(*rt).launchError = c.launch;
        ReviewGame* r = review(*rt, true);
        r->OpenReview();
        rt->frame(0.02f);
        // The key was written by the first call despite the error, so this call sends nothing and
        // the request count stays at 1.
        r->OpenReview();
        rt->frame(0.02f);
        EXPECT_EQ(store(*rt).requests(), 1);
        EXPECT_EQ(store(*rt).launches(), c.launches);
        EXPECT_EQ(store(*rt).promptsShown(), 0);
        EXPECT_FALSE(log->contains("Open Review over!"));
        EXPECT_TRUE(log->lines().empty());
    }
}

}  // namespace
