/*
 * Tests the helpers for delayed calls, shared waits, counting tweens, clamping, components and
 * file search. The timed ones need a live Runtime, and their callbacks run as the test steps it
 * with runSeconds.
 */
#include "toolkit/core/common_tamsel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"

using namespace engine;
namespace CT = Tamsel::CommonTamsel;

TEST(CommonTamsel, InvokeCallsOnceAfterItsDelayAndAKillCancelsIt) {
    // Declared before the runtime so that they outlive the callbacks it holds, which refer to
    // them.
    int calls = 0, cancelled = 0;
    Runtime rt;
    CT::Invoke(0.5f, [&] { ++calls; });
    auto killed = CT::Invoke(0.5f, [&] { ++cancelled; });
    rt.runSeconds(0.3f, 0.02f);
    // Killed at 0.3 s, before its delay of 0.5 s is over.
    killed.kill();
    EXPECT_EQ(calls, 0);
    rt.runSeconds(0.3f, 0.02f);
    EXPECT_EQ(calls, 1);
    rt.runSeconds(1.0f, 0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(CommonTamsel, GetWaitSharesOneObjectPerDuration) {
    // Addresses are compared, since equal durations must give the very same object.
    EXPECT_EQ(&CT::GetWait(0.2f), &CT::GetWait(0.2f));
    EXPECT_NE(&CT::GetWait(0.2f), &CT::GetWait(0.25f));
    EXPECT_EQ(CT::GetWait(0.25f).seconds(), 0.25f);
}

TEST(CommonTamsel, DoCountRisesAndEndsExactlyOnTarget) {
    std::vector<float> seen;
    Runtime rt;
    Tamsel::TamselPluginsExtensions::DoCount(0, 10, 1, [&](float v) { seen.push_back(v); });
    Tamsel::TamselPluginsExtensions::DoCount(0, 10, 1);  // no update is allowed
    rt.runSeconds(1.2f, 0.02f);
    ASSERT_GT(seen.size(), 10u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 10.0f);
}

TEST(CommonTamsel, MaxWideSetComponentAndGetFiles) {
    // The second argument is a full width: 4 allows -2 to 2, so -3 becomes -2. Without it the
    // limit here is 0.5.
    EXPECT_FLOAT_EQ(CT::MaxWide(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(CT::MaxWide(-3, 4), -2);
    struct Tag : Component {};
    Runtime rt;
    SceneObject* o = rt.createObject("o");
    // The first call adds the component, the second returns the one already there.
    Tag* t = CT::SetComponent<Tag>(*o);
    EXPECT_EQ(CT::SetComponent<Tag>(*o), t);

    auto dir = std::filesystem::temp_directory_path() / ("getfiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    for (const char* f : {"b.png", "a.jpg", "sub/c.png", "d.txt"}) std::ofstream(dir / f) << "x";
    auto files = CT::GetFiles(dir.string(), "*.png|*.jpg");
    // Subfolders are searched, and results follow the order of the patterns: both .png files come
    // before a.jpg.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(files[0].find(".png"), std::string::npos);
    EXPECT_NE(files[1].find(".png"), std::string::npos);
    EXPECT_NE(files[2].find("a.jpg"), std::string::npos);
    std::filesystem::remove_all(dir);
}
