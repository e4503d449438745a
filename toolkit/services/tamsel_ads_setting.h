#pragma once
#include <chrono>
#include <string>

namespace Tamsel {

// A storable date-time: the value and its text. Text that does not parse leaves the earliest
// date (year 1).
struct UDateTime {
    using Clock = std::chrono::system_clock;
    // Whole seconds: year 1 lies outside what a nanosecond clock can hold.
    using TimePoint = std::chrono::time_point<Clock, std::chrono::seconds>;
    // Year 1, January 1st (far before the epoch).
    static TimePoint earliest();
    static TimePoint now() {
        return std::chrono::time_point_cast<std::chrono::seconds>(Clock::now());
    }

    TimePoint dateTime = earliest();
    std::string _dateTime;

    // Reads the text form "YYYY-MM-DD HH:MM:SS" (local time) written by Save.
    void Load();
    void Save();
    operator TimePoint() const { return dateTime; }
};

// Advert-unit identifiers per platform and the days-after rule. The identifiers are settings a
// designer fills in; none is built into the code.
struct TamselAdsSetting {
    std::string adUnitIdIOS;
    std::string banner;
    std::string interstitial;
    std::string rewarded;
    std::string adUnitIdAndroid;
    std::string bannerAndroid;
    std::string interstitialAndroid;
    std::string rewardedAndroid;
    int showAfterDays = 30;
    UDateTime overTime;

    // True once overTime + showAfterDays lies strictly before now.
    bool ShowAds() const { return ShowAds(UDateTime::now()); }
    bool ShowAds(UDateTime::TimePoint now) const;
};

}  // namespace Tamsel
