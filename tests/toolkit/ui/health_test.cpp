/*
 * Drives a self-hiding health bar and a tinted health display frame by frame and checks slider,
 * opacity and colour. BarScene builds the bar with its group and child slider and sets 100 as full
 * health; the tests then change the health and let simulated time pass. Times in the bar tests add
 * up from the change: 0.3 s of fading in, one second of waiting, then hiding.
 */
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "toolkit/ui/ui_health.h"
#include "toolkit/ui/ui_health_bar.h"
#include "toolkit/ui/widget_fixture.h"

using namespace engine;
using namespace widget_test;
using Tamsel::UIHealth;
using Tamsel::UIHealthBar;

namespace {
struct BarScene {
    UIHealthBar* bar;
    ui::Slider* slider;
    ui::OpacityGroup* group;
    BarScene(WidgetTest& t, bool autoHide) {
        SceneObject* o = t.rt.createObject("HealthBar", &t.canvasObject->transform());
        group = o->addComponent<ui::OpacityGroup>();
        slider = t.rt.createObject("Slider", &o->transform())->addComponent<ui::Slider>();
        // The group and the slider are made first, so both exist when the bar looks for its parts.
        bar = o->addComponent<UIHealthBar>();
        bar->autoHide = autoHide;
        bar->SetDefault();
        t.rt.frame(WidgetTest::kFrame);
        bar->Set(100);
    }
};
}  // namespace

TEST_F(WidgetTest, HealthBarFindsItsPartsAndStaysQuietForSilentChanges) {
    BarScene s(*this, true);
    EXPECT_EQ(s.bar->healthSlider.get(), s.slider);
    EXPECT_EQ(s.bar->cGroup.get(), s.group);
    EXPECT_EQ(s.slider->maxValue(), 100);
    EXPECT_EQ(s.slider->value(), 100);
    EXPECT_EQ(s.group->alpha, 0) << "hidden from the start";

    s.bar->ChangeHealth(50, true);
    // Half a second would cover the whole 0.3 s fade-in, so an alpha of 0 afterwards shows that no
    // fade was started.
    run(0.5f);
    EXPECT_EQ(s.slider->value(), 50);
    EXPECT_EQ(s.group->alpha, 0);
}

TEST_F(WidgetTest, HealthBarShowsAfterAChangeAndHidesAgain) {
    BarScene s(*this, true);
    s.bar->ChangeHealth(40, false);
    run(0.36f);
    EXPECT_NEAR(s.group->alpha, 1, 1e-4f) << "faded in over 0.3 s";
    run(0.84f);  // 1.2 s: still within the second after the fade-in
    EXPECT_NEAR(s.group->alpha, 1, 1e-4f);

    // A change while fully shown restarts the wait at once.
    s.bar->ChangeHealth(30, false);
    // The first wait would end about 1.3 s after the first change, 0.1 s from here; full alpha
    // after 0.9 s shows that it was replaced.
    run(0.9f);
    EXPECT_NEAR(s.group->alpha, 1, 1e-4f);
    run(0.5f);  // 1.4 s after the second change: hidden again
    EXPECT_NEAR(s.group->alpha, 0, 1e-4f);
    EXPECT_EQ(s.slider->value(), 30);
}

TEST_F(WidgetTest, HealthBarWithoutAutoHideStaysShownAndAPendingHideOutlivesNoBar) {
    BarScene shown(*this, false);
    EXPECT_EQ(shown.group->alpha, 1);
    shown.bar->ChangeHealth(10, false);
    run(2);
    EXPECT_EQ(shown.group->alpha, 1);

    BarScene gone(*this, true);
    gone.bar->ChangeHealth(10, false);
    // 0.4 s lies past the fade-in and inside the one-second wait, so the hide is still pending
    // when the bar goes.
    run(0.4f);
    rt.destroyImmediate(&gone.bar->object());
    run(2);  // the delayed hide finds no bar
    SUCCEED();
}

TEST_F(WidgetTest, HealthTintTurnsLowAtThirtyPercent) {
    SceneObject* o = rt.createObject("Health", &canvasObject->transform());
    auto* health = o->addComponent<UIHealth>();
    health->healthSlider = rt.createObject("Slider", &o->transform())->addComponent<ui::Slider>();
    health->fill = rt.createObject("Fill", &o->transform())->addComponent<ui::Image>();
    health->number = rt.createObject("Number", &o->transform())->addComponent<ui::Text>();
    health->normal = {0, 1, 0, 1};
    health->low = {1, 0, 0, 1};
    health->SetDefault(100);
    EXPECT_EQ(health->healthSlider->value(), 100);

    // The limit itself counts as low: 30 of 100 tints, 31 does not. Ending with 100 checks that
    // the tint also goes back.
    const std::pair<float, bool> cases[] = {{31, false}, {30, true}, {0, true}, {100, false}};
    for (auto [value, low] : cases) {
        health->UpdateHealth(value);
        EXPECT_EQ(health->fill->color, low ? health->low : health->normal) << value;
        EXPECT_EQ(health->healthSlider->value(), value);
    }
    health->UpdateNumber("30/100");
    health->ShowNumber(false);
    EXPECT_EQ(health->number->text, "30/100");
    EXPECT_FALSE(health->number->object().activeSelf());
}
