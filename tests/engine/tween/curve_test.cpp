/*
 * Checks keyframe curves against Hermite values worked out by hand, then their reading from and
 * writing to JSON. Both tests share one curve in effect: the first two JSON keys, once sorted,
 * equal the sloped curve, so both expect 0.8125 at time 0.5.
 */
#include "engine/tween/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/tween/curve_json.h"

using namespace engine;

TEST(Curve, EvaluatesHermiteSegmentsAndClampsOutside) {
    const Curve flat{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    // A key lists time, value, incoming tangent and outgoing tangent. Tangents are slopes per unit
    // of time, so the formula scales them by the segment's span, here 2: the outgoing 2 counts as
    // 4.
    const Curve sloped{{{0, 0, 0, 2}, {2, 1, -1, 0}}};
    const Curve three{{{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}}};
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent holds the earlier value up to the next key, where it jumps. It has to
    // bypass the formula, which would yield infinity or NaN.
    const Curve stepped{{{0, 0, 0, inf}, {2, 5, 0, 0}}};
    struct Case {
        const char* name;
        const Curve& curve;
        float time;
        float expected;  // h00 v0 + h10 m0 span + h01 v1 + h11 m1 span, by hand
    };
    const Case cases[] = {
        {"flat middle", flat, 0.5f, 0.5f},
        {"flat quarter", flat, 0.25f, 0.15625f},  // h01(0.25) = 0.15625
        {"sloped", sloped, 0.5f, 0.8125f},        // 0.140625*4 + 0.15625 + 0.046875*2
        {"before first key", sloped, -1.0f, 0.0f},
        {"after last key", sloped, 3.0f, 1.0f},
        {"second segment", three, 2.0f, 1.0f},  // h00(0.5) * 2
        {"on a key", three, 1.0f, 2.0f},
        {"stepped", stepped, 1.99f, 0.0f},
        {"stepped end", stepped, 2.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-6f);
    }
    // With one key its value holds at all times and its tangents play no part; with no keys the
    // result is 0.
    const Curve single{{{0.5f, 7, 3, 3}}};
    EXPECT_EQ(single.evaluate(-4), 7);
    EXPECT_EQ(single.evaluate(9), 7);
    EXPECT_EQ(Curve{}.evaluate(0.5f), 0);
    EXPECT_NEAR(Curve::linear(2, 4).evaluate(0.25f), 2.5f, 1e-6f);
}

TEST(Curve, ReadsAndWritesJsonKeys) {
    const auto j = nlohmann::json::parse(R"({"keys": [
        {"time": 2, "value": 1, "inTangent": -1},
        {"time": 0, "value": 0, "outTangent": 2},
        {"time": 3, "value": 4, "inTangent": null}
    ]})");
    const Curve c = j.get<Curve>();
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);  // sorted by time
    EXPECT_EQ(c.keys[0].outTangent, 2);
    EXPECT_EQ(c.keys[1].inTangent, -1);
    EXPECT_EQ(c.keys[1].outTangent, 0);  // missing tangents are flat
    EXPECT_TRUE(std::isinf(c.keys[2].inTangent));
    EXPECT_NEAR(c.evaluate(0.5f), 0.8125f, 1e-6f);

    // This passes through a json value, not through text.
    const Curve back = nlohmann::json(c).get<Curve>();
    ASSERT_EQ(back.keys.size(), 3u);
    EXPECT_EQ(back.keys[1].value, 1);
    EXPECT_TRUE(std::isinf(back.keys[2].inTangent));

    // A misspelt "keys" must throw and not give an empty curve, and a time that is not a number
    // must throw too.
    EXPECT_THROW(nlohmann::json::parse(R"({"key": []})").get<Curve>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"keys": [{"time": "soon", "value": 1}]})").get<Curve>(),
                 nlohmann::json::exception);
}
