// Hundreds of levels in one game: after the first loop of the level list every loop must
// begin with exactly what the one before began with, and memory must stay put.
#include "game/play/soak.h"

#include <gtest/gtest.h>

using namespace play;

namespace {
// Resident memory may move by allocator noise between loops; a leak of one level's
// navigation mesh, its characters or their bodies per level adds far more than this
// over the 190 levels after the first loop.
constexpr long kResidentGrowthBoundKb = 4 * 1024;

// AddressSanitizer holds freed memory in quarantine (up to 256 MiB), so resident memory
// rises under it without any leak; its own leak check covers that build instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif
}  // namespace

TEST(Soak, TwoHundredLevelsLeaveLiveCountsAndMemoryFlatAfterTheFirstLoop) {
    SoakOptions options;
    options.levels = 200;
    SoakReport r = Soak(options);
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_EQ(r.levelsWon, 200);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_GE(r.loopStarts.size(), 3u) << "the level list is too long to loop in 200 levels";

    const SoakSample& second = r.loopStarts[1];
    for (size_t i = 2; i < r.loopStarts.size(); ++i) {
        const SoakSample& s = r.loopStarts[i];
        EXPECT_EQ(s.objects, second.objects) << SoakLine(s);
        EXPECT_EQ(s.handles, second.handles) << SoakLine(s);
        EXPECT_EQ(s.tweens, second.tweens) << SoakLine(s);
        EXPECT_EQ(s.routines, second.routines) << SoakLine(s);
        EXPECT_EQ(s.listeners, second.listeners) << SoakLine(s);
    }
    EXPECT_TRUE(CountsFlat(r));
    if (kResidentMemoryMeaningful) {
        EXPECT_LT(r.end.memory.residentKb - second.memory.residentKb, kResidentGrowthBoundKb)
            << SoakLine(second) << "\n"
            << SoakLine(r.end);
    }
}
