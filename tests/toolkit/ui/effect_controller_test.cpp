/*
 * Creates a pooled effect, plays its rise and checks that it returns to the pool and can be used
 * again. Create takes an index into the effect list and returns null for one outside it. The
 * animation hands the object back by itself, so the tests only run time forward.
 */
#include "toolkit/pool/dict_pool.h"
#include "toolkit/ui/ui_effect_controller.h"
#include "toolkit/ui/widget_fixture.h"

using namespace engine;
using namespace widget_test;
using Tamsel::DictPool;
using Tamsel::UIEffectController;

TEST_F(WidgetTest, RisingEffectPopsUpClimbsAndGoesBackToThePool) {
    auto* pool = rt.createObject("DictPool")->addComponent<DictPool>();
    auto* effects = UIEffectController::Instance();
    effects->effect = {rt.system<Assets>().templateFromText(
        R"({"name": "Coins", "transform": {"scale": [2, 2, 2]}})", "coins.json")};

    EXPECT_EQ(effects->Create(1), nullptr);
    EXPECT_TRUE(cap->contains("UIEffectController: no effect 1 (the list holds 1)"));
    SceneObject* fx = effects->Create(0);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Coins");

    UIEffectController::EffectToFlowingToSky(*fx, {5, 0, 0}, 1);
    // The scale drops to zero during the call, before a frame has run.
    EXPECT_EQ(fx->transform().localScale(), Vec3(0));
    EXPECT_TRUE(fx->activeSelf());
    run(0.3f);
    EXPECT_NEAR(fx->transform().localScale().x, 2, 1e-4f) << "back to its own scale";
    run(0.4f);  // bouncing up
    EXPECT_GT(fx->transform().position().y, 0);
    EXPECT_TRUE(fx->activeSelf());
    // The total is now 1.22 s.
    run(0.52f);
    EXPECT_FALSE(fx->activeSelf()) << "shaken, shrunk away and handed back";
    EXPECT_NEAR(fx->transform().position().y, 3, 1e-3f) << "three units up, the shake settled";
    EXPECT_EQ(pool->recycle["Coins"].size(), 1u);

    // Reused, it pops up to its own scale again.
    EXPECT_EQ(effects->Create(0), fx);
    // The object was shrunk before it was handed back, so the target scale of 2 cannot come from
    // its current scale.
    UIEffectController::EffectToFlowingToSky(*fx, {0, 0, 0}, 1);
    run(0.3f);
    EXPECT_NEAR(fx->transform().localScale().x, 2, 1e-4f);
}
