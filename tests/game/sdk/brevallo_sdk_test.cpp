/*
 * Runs the SDK component in a bare runtime against the in-process outside services, and checks
 * what reached them. Each test installs a local analytics table in a temporary file and prepares
 * the services before adding the component, then runs one frame to let it start. Calls made later
 * through the shared Instance are judged by the services' own counters, by the captured log, or by
 * querying the table directly.
 */
#include "game/sdk/brevallo_sdk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/services/outside_services.h"

using namespace engine;

namespace {
// The process id keeps test processes running side by side apart. Tests within one process share
// the path, so a leftover file is removed first and row counts start from nothing.
std::filesystem::path tempAnalytics() {
    auto p = std::filesystem::temp_directory_path() /
             ("analytics-test-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(p);
    return p;
}

// Reads through a connection of its own, so only committed rows count. The float is widened to
// double before the comparison: 3.0f matches a stored 3 exactly, while 0.1f would not match a
// stored 0.1.
int countRows(const std::filesystem::path& file, const char* name, float value) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from design_events where name = ? and value = ?", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 2, value);
    // A count without grouping yields one row even when nothing matches, so a single step is
    // enough.
    sqlite3_step(st);
    int n = sqlite3_column_int(st, 0);
    // The statement goes before the connection, because sqlite3_close refuses to close while one
    // is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}
}  // namespace

TEST(BrevalloSDK, StartsTheServicesAndRecordsLevelStartInTheLocalTable) {
    auto file = tempAnalytics();
    Runtime rt;
    auto& services = rt.system<OutsideServices>();
    services.setAnalytics(std::make_unique<LocalAnalytics>(file));
    auto* sdk = rt.createObject("BrevalloSDK")->addComponent<BrevalloSDK>();
    // Set before the first frame, in which the component starts and hands the key to the ads
    // service.
    sdk->AdsAppKey = "key-from-settings";
    rt.frame(0.02f);
    EXPECT_EQ(BrevalloSDK::Instance.get(), sdk);
    EXPECT_TRUE(services.social().isInitialized());
    EXPECT_EQ(services.social().activations(), 1);
    EXPECT_EQ(services.ads().appKey(), "key-from-settings");
    EXPECT_EQ(services.ads().adUnits(),
              (std::vector<std::string>{"rewardedvideo", "interstitial", "offerwall", "banner"}));

    BrevalloSDK::Instance->LevelStart(3);
    EXPECT_EQ(countRows(file, "Level_Start", 3.0f), 1);
    rt.setApplicationPaused(true);
    EXPECT_EQ(services.ads().pauses(), std::vector<bool>{true});
    std::filesystem::remove(file);
}

TEST(BrevalloSDK, SocialFailureLogsAndHiddenGameFreezesTime) {
    ScopedLogCapture log;
    auto file = tempAnalytics();
    Runtime rt;
    auto& services = rt.system<OutsideServices>();
    services.setAnalytics(std::make_unique<LocalAnalytics>(file));
    // The failure has to be armed before the component starts in the frame below.
    services.social().setFailInit(true);
    rt.createObject("sdk")->addComponent<BrevalloSDK>();
    rt.frame(0.02f);
    EXPECT_TRUE(log->contains("Failed to Initialize the Social SDK"));
    EXPECT_TRUE(services.ads().initialized());  // the rest still starts

    // An odd scale tells a reset from a restore: showing the game again gives 1, not the earlier
    // 0.3.
    rt.time().timeScale = 0.3f;
    services.social().showGame(false);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    services.social().showGame(true);
    EXPECT_EQ(rt.time().timeScale, 1.0f);

    BrevalloSDK::Instance->ShowInterstitial();
    EXPECT_TRUE(log->contains("Ads not loaded"));
    std::filesystem::remove(file);
}

TEST(BrevalloSDK, AlreadyInitialisedSocialIsOnlyActivated) {
    auto file = tempAnalytics();
    Runtime rt;
    auto& services = rt.system<OutsideServices>();
    services.setAnalytics(std::make_unique<LocalAnalytics>(file));
    services.social().setInitialized(true);
    rt.createObject("sdk")->addComponent<BrevalloSDK>();
    rt.frame(0.02f);
    // No second initialisation, yet the activation still happens once.
    EXPECT_EQ(services.social().initCalls(), 0);
    EXPECT_EQ(services.social().activations(), 1);
    std::filesystem::remove(file);
}
