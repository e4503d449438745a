/*
 * Pins every ease to hand-computed values at inner points, then checks for each one that it runs
 * from 0 to 1 and that its name converts back to it.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Ease, ValuesAtChosenPointsMatchTheFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;  // worked out by hand from the ease's formula
    };
    // The InOut eases are sampled at 0.25 or 0.75, inside a half, since 0.5 is where the halves
    // meet. Each half is the In or Out form at half size: InBounce at 0.5 is 1 - 0.765625 =
    // 0.234375, so InOutBounce at 0.25 is 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InExpo, 0.5f, 0.03125f},         // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InBack, 0.5f, -0.0876975f},  // 0.25 * (2.70158 * 0.5 - 1.70158)
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},    // s = 1.70158 * 1.525
        {Ease::InElastic, 0.5f, -0.015625f},      // -2^-5 * sin(pi/6)
        {Ease::OutElastic, 0.5f, 1.015625f},      // 2^-5 * sin(5pi/6) + 1
        {Ease::InOutElastic, 0.25f, 0.0119694f},  // -2^-6 * sin(-8.5521) with period 0.45
        {Ease::OutBounce, 0.2f, 0.3025f},         // 7.5625 * 0.04
        {Ease::OutBounce, 0.5f, 0.765625f},       // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance covers float rounding and the expected values that are cut to seven
        // decimals.
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    // Relies on the enumerators running from 0 without gaps and InOutBounce being the last; an
    // ease added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(easeName(e));
        // The bare InExpo formula gives 2^-10, about 0.001, at 0, far outside this tolerance, so
        // the ends must be made exact.
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-6f);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-6f);
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    // An unknown name, even a near miss, gives no ease at all and not a default one.
    EXPECT_EQ(easeFromName("OutQuadratic"), std::nullopt);
}
