/*
 * Converts a date-time between local-time text and whole seconds, and tests whether a number of
 * days has passed since one. Load and Save each copy one UDateTime field to the other, so the two
 * agree only after the matching call. ShowAds reads the value alone, so stored text needs Load
 * first.
 */
#include "toolkit/services/tamsel_ads_setting.h"

#include <cstdio>
#include <ctime>

namespace Tamsel {

using Clock = UDateTime::Clock;
using TimePoint = UDateTime::TimePoint;

TimePoint UDateTime::earliest() {
    // Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr long long kDays = 719162;
    return TimePoint(std::chrono::seconds(-kDays * 86400LL));
}

void UDateTime::Load() {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    if (std::sscanf(_dateTime.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 ||
        mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60) {
        dateTime = earliest();
        return;
    }
    // tm counts years from 1900 and months from 0: 2024-03-05 gives 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    dateTime = t == static_cast<std::time_t>(-1) ? earliest() : TimePoint(std::chrono::seconds(t));
}

void UDateTime::Save() {
    std::time_t t = static_cast<std::time_t>(dateTime.time_since_epoch().count());
    std::tm tm{};
    if (!localtime_r(&t, &tm)) {
        _dateTime.clear();
        return;
    }
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    _dateTime = buf;
}

bool TamselAdsSetting::ShowAds(TimePoint now) const {
    // Fractional days, compared in seconds.
    double limit = static_cast<double>(overTime.dateTime.time_since_epoch().count()) +
                   static_cast<double>(showAfterDays) * 86400.0;
    // With 30 days the limit is overTime + 2592000 seconds; exactly then the answer is still
    // false.
    return limit < static_cast<double>(now.time_since_epoch().count());
}

}  // namespace Tamsel
