/*
 * Checks when ads may be shown, counted from a saved start time, and how UDateTime converts
 * between its time and its text.
 */
#include <gtest/gtest.h>

#include "toolkit/services/tamsel_ads_setting.h"

using Tamsel::TamselAdsSetting;
using Tamsel::UDateTime;

TEST(TamselAdsSetting, ShowsOnlyStrictlyAfterTheDays) {
    TamselAdsSetting s;
    s.overTime.dateTime = UDateTime::now() - std::chrono::hours(24 * 10);
    s.overTime.Save();
    const auto base = s.overTime.dateTime;
    const auto day = std::chrono::hours(24);
    EXPECT_FALSE(s.ShowAds(base + 29 * day));
    // Exactly 30 days is still too early, and one second more is enough.
    EXPECT_FALSE(s.ShowAds(base + 30 * day));
    EXPECT_TRUE(s.ShowAds(base + 30 * day + std::chrono::seconds(1)));
    EXPECT_TRUE(s.banner.empty());  // identifiers are settings, not code
}

TEST(TamselAdsSetting, UnparsableOrEmptyTextReadsAsYearOne) {
    for (const char* text : {"", "not a date", "2024-13-40 99:00:00"}) {
        UDateTime d;
        d._dateTime = text;
        d.Load();
        EXPECT_EQ(d.dateTime, UDateTime::earliest()) << text;
        TamselAdsSetting s;
        s.overTime = d;
        // Counted from year one, the waiting period is long over.
        EXPECT_TRUE(s.ShowAds());
    }
    UDateTime ok;
    // A whole number of seconds, so the text has no smaller part to lose.
    ok.dateTime = UDateTime::TimePoint(std::chrono::seconds(1700000000));
    ok.Save();
    UDateTime back;
    back._dateTime = ok._dateTime;
    back.Load();
    EXPECT_EQ(back.dateTime, ok.dateTime);
}
