/*
 * Puts small UI components on a test canvas and drives them with direct calls, toggle changes and
 * pointer events. The components work over time, so a test sets their fields, runs frames and then
 * reads the resulting slider values, opacity, scales, positions or active flags. Each test builds
 * its own objects on the shared widget fixture, and the run lengths are chosen to land just past
 * the end of a tween or in the middle of it.
 */
#include "engine/tween/transform_tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "toolkit/ui/ui_button_animate.h"
#include "toolkit/ui/ui_move_down.h"
#include "toolkit/ui/ui_show_name.h"
#include "toolkit/ui/ui_skill_cd.h"
#include "toolkit/ui/ui_trigger_manager.h"
#include "toolkit/ui/video_hand_ctr.h"
#include "toolkit/ui/widget_fixture.h"

using namespace engine;
using namespace widget_test;

TEST_F(WidgetTest, CoolDownIgnoresASecondCallWhileItRuns) {
    SceneObject* o = rt.createObject("Skill", &canvasObject->transform());
    auto* cd = o->addComponent<Tamsel::UISkillCD>();
    cd->gp = o->addComponent<ui::OpacityGroup>();
    cd->gp->alpha = 0;
    cd->cdSlider = rt.createObject("Gauge", &o->transform())->addComponent<ui::Slider>();
    rt.frame(kFrame);
    EXPECT_EQ(cd->cdSlider->maxValue(), 1);
    EXPECT_EQ(cd->cdSlider->value(), 0);

    cd->InCD(1);
    EXPECT_TRUE(cd->InCDing());
    run(0.5f);
    // Arrives halfway through the first second. The gauge must keep its progress and not start
    // again.
    cd->InCD(5);
    EXPECT_GT(cd->cdSlider->value(), 0.3f);
    EXPECT_LT(cd->cdSlider->value(), 1);
    EXPECT_NEAR(cd->gp->alpha, 1, 1e-4f);
    // Brings the total to 1.02 s, just past the first cool-down. One of 5 s would still be
    // running.
    run(0.52f);
    EXPECT_FALSE(cd->InCDing()) << "the second call did not lengthen the cool-down";
    EXPECT_EQ(cd->cdSlider->value(), 1);
    run(0.3f);
    EXPECT_NEAR(cd->gp->alpha, 0, 1e-4f);

    // With endShow the gauge stays as it is.
    cd->endShow = true;
    // Half opacity is neither end of the fade, so a fade in either direction would show.
    cd->gp->alpha = 0.5f;
    cd->InCD(0.2f);
    run(0.5f);
    EXPECT_EQ(cd->gp->alpha, 0.5f);
    EXPECT_FALSE(cd->InCDing());
}

TEST_F(WidgetTest, ButtonGrowsUnderThePointerAndBouncesOnClick) {
    SceneObject* o = rt.createObject("Button", &canvasObject->transform());
    auto* anim = o->addComponent<Tamsel::UIButtonAnimate>();
    const ui::PointerEvent e;
    auto scale = [&] { return o->transform().localScale().x; };

    anim->onPointerEnter(e);
    // Long enough for the hover tween to reach 1.1.
    run(0.26f);
    EXPECT_NEAR(scale(), 1.1f, 1e-4f);
    anim->onPointerClick(e);
    // Catches the low point of the bounce, 0.9, before it swings back up.
    run(0.12f);
    EXPECT_NEAR(scale(), 0.9f, 1e-3f);
    run(0.2f);
    EXPECT_NEAR(scale(), 1.1f, 1e-4f) << "back to hovering size";

    anim->onPointerClick(e);
    run(0.06f);
    anim->onPointerExit(e);  // leaves mid-bounce: the exit takes over
    run(0.3f);
    // Settles at 1 and not at 1.1, so the rest of the bounce no longer acts after the exit.
    EXPECT_NEAR(scale(), 1, 1e-4f);
    EXPECT_FALSE(anim->_enter);
}

TEST_F(WidgetTest, LayoutSwitchMovesElementsWhileTheToggleIsOn) {
    SceneObject* map = rt.createObject("UIMapNew");
    SceneObject* panel = rt.createObject("Panel", &map->transform());
    SceneObject* toggleObject = rt.createObject("ToggleUIMoveDown", &panel->transform());
    auto* toggle = toggleObject->addComponent<ui::Toggle>();
    // Switched off so that the check below can show OnValidate turning it on.
    toggleObject->setActive(false);
    SceneObject* a = rt.createObject("A");
    SceneObject* b = rt.createObject("B");
    a->transform().setPosition({1, 1, 0});
    b->transform().setPosition({2, 2, 0});

    auto* move = rt.createObject("Mover")->addComponent<Tamsel::UIMoveDown>();
    // Must find the toggle by itself, as no reference has been assigned, and must do so while the
    // object is inactive.
    move->OnValidate();
    EXPECT_EQ(move->toggle.get(), toggle);
    EXPECT_TRUE(toggleObject->activeSelf());
    // The two lists are matched by index: A goes to (10, 0, 0) and B to (20, 0, 0).
    move->list = {&a->transform(), &b->transform()};
    move->positions = {{10, 0, 0}, {20, 0, 0}};
    // The frame lets the component start before the toggle changes.
    rt.frame(kFrame);

    toggle->setIsOn(true);
    EXPECT_EQ(a->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(b->transform().position(), Vec3(20, 0, 0));
    toggle->setIsOn(false);
    // Switching off restores the positions the elements had before the move, not a fixed layout.
    EXPECT_EQ(a->transform().position(), Vec3(1, 1, 0));
    EXPECT_EQ(b->transform().position(), Vec3(2, 2, 0));
}

TEST_F(WidgetTest, NamedShowRequestsGoToTheGraphOfTheManager) {
    auto* manager = Tamsel::UITriggerManager::Instance();
    EventRecord seen(rt, manager->object(), {"ShowUI", "HideUI"});
    manager->Show("Shop", true);
    // Show with false sends the same event as Hide.
    manager->Show("Shop", false);
    manager->Hide("Settings");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"ShowUI(\"Shop\")", "HideUI(\"Shop\")",
                                                    "HideUI(\"Settings\")"}));
}

TEST_F(WidgetTest, NameLabelShowsItsTargetsName) {
    SceneObject* hero = rt.createObject("Hero Seven");
    SceneObject* o = rt.createObject("Label", &canvasObject->transform());
    auto* label = o->addComponent<Tamsel::UIShowName>();
    label->nameText = o->addComponent<ui::Text>();
    label->target = &hero->transform();
    // The label takes over the name while the frame runs, so the target has to be assigned before
    // it.
    rt.frame(kFrame);
    EXPECT_EQ(label->nameText->text, "Hero Seven");
}

TEST_F(WidgetTest, HandCursorFollowsThePointerAndPressesWhileTheButtonIsHeld) {
    auto* events = rt.createObject("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* o = rt.createObject("Hands", &canvasObject->transform());
    auto* hands = o->addComponent<Tamsel::VideoHandCtr>();
    hands->handsUp = rt.createObject("Up", &o->transform())->addComponent<ui::Image>();
    hands->handsDown = rt.createObject("Down", &o->transform())->addComponent<ui::Image>();
    rt.frame(kFrame);
    EXPECT_TRUE(hands->handsUp->object().activeSelf());
    EXPECT_FALSE(hands->handsDown->object().activeSelf());

    events->pointerMove({300, 400});
    events->pointerDown({300, 400});
    // The images change during a frame, not inside the pointer calls.
    rt.frame(kFrame);
    EXPECT_FALSE(hands->handsUp->object().activeSelf());
    EXPECT_TRUE(hands->handsDown->object().activeSelf());
    EXPECT_NEAR(hands->handsDown->transform().position().x, 300, 1e-3f);
    // The hidden image follows the pointer too, so it is already in place when the two are
    // swapped.
    EXPECT_NEAR(hands->handsUp->transform().position().y, 400, 1e-3f);

    // Released at a new point without a move before it; the cursor still ends up there.
    events->pointerUp({500, 100});
    rt.frame(kFrame);
    EXPECT_TRUE(hands->handsUp->object().activeSelf());
    EXPECT_FALSE(hands->handsDown->object().activeSelf());
    EXPECT_NEAR(hands->handsUp->transform().position().x, 500, 1e-3f);
}
