/*
 * Tests a value that reports its changes, a map stored as two parallel lists, and a macro that
 * gives the name of a member. None of them needs a Runtime.
 */
#include <gtest/gtest.h>

#include "toolkit/core/member_info_getting.h"
#include "toolkit/core/stored_dictionary.h"
#include "toolkit/core/vc.h"

TEST(Vc, HandlersRunOnlyOnRealChangesAfterTheValueIsSet) {
    Tamsel::Vc<int> v(5);
    int calls = 0, seen = 0;
    auto handler = [&] {
        ++calls;
        // Reading the value inside the handler proves that it was stored before the handlers ran.
        seen = v.Value();
    };
    v.SetAction("any", handler);
    v.SetAction("other", handler);  // the same handler twice runs twice
    v.Value(5);
    EXPECT_EQ(calls, 0);
    v.Value(6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, 6);
    // The index is arbitrary; the operator gives the current value.
    EXPECT_EQ(v[42], 6);
}

TEST(StoredDictionary, RoundTripAndUnevenLists) {
    Tamsel::StoredDictionary<std::string, int> d;
    d["a"] = 1;
    d["b"] = 2;
    d.OnBeforeSerialize();
    Tamsel::StoredDictionary<std::string, int> back;
    back.keyData = d.keyData;
    back.valueData = d.valueData;
    back.OnAfterDeserialize();
    const std::map<std::string, int> expected{{"a", 1}, {"b", 2}};
    EXPECT_TRUE((static_cast<std::map<std::string, int>&>(back) == expected));
    // The third key has no value and is dropped, leaving two entries.
    back.keyData = {"a", "b", "c"};
    back.valueData = {1, 2};
    back.OnAfterDeserialize();
    EXPECT_EQ(back.size(), 2u);
    // With a repeated key the later value wins, so "a" ends as 9 and not 1.
    back.keyData = {"a", "a"};
    back.valueData = {1, 9};
    back.OnAfterDeserialize();
    EXPECT_EQ(back["a"], 9);
}

TEST(MemberInfoGetting, NameOfTheMemberRead) {
    struct Body {
        float speed = 0;
    } body;
    Body* p = &body;
    EXPECT_EQ(TAMSEL_MEMBER_NAME(body.speed), "speed");
    EXPECT_EQ(TAMSEL_MEMBER_NAME(p->speed), "speed");
}
