/*
 * Checks the name table's contents and that GetRandomName draws from nameList without putting
 * names back until the list runs out.
 */
#include "toolkit/score/user_names.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"

using Tamsel::UserNames;

namespace {
std::map<std::string, int> counts(const std::vector<std::string>& names) {
    std::map<std::string, int> out;
    for (const auto& n : names) ++out[n];
    return out;
}
}  // namespace

TEST(UserNames, TableHoldsFourHundredTwentyFiveEntriesWithThreeDoubles) {
    ASSERT_EQ(UserNames::names.size(), 425u);
    auto table = counts(UserNames::names);
    // 425 entries less the three repeats.
    EXPECT_EQ(table.size(), 422u);
    for (const char* doubled : {"Cannon", "Ranger", "Skull Crusher"}) EXPECT_EQ(table[doubled], 2);
    for (const char* listed : {"Aspect", "Kraken", "Cobra", "Steelshot", "Xenon"}) {
        EXPECT_EQ(table[listed], 1) << listed;
    }
}

TEST(UserNames, EveryEntryIsHandedOutOncePerRefill) {
    engine::Random::seed(42);
    // nameList is shared static state, so leftovers from earlier draws would spoil the count.
    UserNames::nameList.clear();
    const auto table = counts(UserNames::names);
    std::vector<std::string> drawn;
    for (int i = 0; i < 425; ++i) drawn.push_back(UserNames::GetRandomName());
    EXPECT_EQ(counts(drawn), table) << "each name once, the doubled ones twice";
    EXPECT_TRUE(UserNames::nameList.empty());

    // The list is empty here, so this draw refills it with 425 names and takes one.
    UserNames::GetRandomName();
    EXPECT_EQ(UserNames::nameList.size(), 424u) << "refilled after the 425th draw";
}
