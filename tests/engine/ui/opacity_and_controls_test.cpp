/*
 * Exercises opacity groups and the toggle, slider and button controls through the fixture's
 * canvas, partly by calling their setters and partly by sending pointer positions to an
 * EventSystem. Listeners append to a local list, so that the number and order of notifications are
 * checked along with the final state. A control that is to be clicked or dragged also gets an
 * Image on its object, which gives the pointer something to hit. Apart from the fade, which needs
 * time to pass, the results are read without running a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

// The icon's own alpha is multiplied by that of each enabled group above it: 0.8 * 0.5 * 0.5 =
// 0.2.
TEST(OpacityGroup, AlphaMultipliesDownTheHierarchyToTheDrawList) {
    uitest::UiFixture ui;
    auto* panel = ui.at<OpacityGroup>("Panel", {0, 0}, {800, 800});
    auto* inner = ui.at<OpacityGroup>("Inner", {0, 0}, {400, 400}, &panel->object());
    auto* icon = ui.at<Image>("Icon", {0, 0}, {100, 100}, &inner->object());
    icon->color = {1, 0, 0, 0.8f};
    panel->alpha = 0.5f;
    inner->alpha = 0.5f;
    EXPECT_NEAR(icon->drawColor().w, 0.2f, 1e-6f);
    EXPECT_EQ(icon->drawColor().x, 1);

    // The inner group still counts but cuts off the panel's: 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    EXPECT_NEAR(icon->drawColor().w, 0.4f, 1e-6f);
    inner->ignoreParentGroups = false;
    // Ignoring is switched back first, so the 0.4 checked next comes from the panel's 0.5 alone
    // and not from the inner group.
    inner->setEnabled(false);  // a disabled group has no say
    EXPECT_NEAR(icon->drawColor().w, 0.4f, 1e-6f);

    // Interaction is off when any group above says so.
    inner->setEnabled(true);
    // The button hangs below both groups and has no graphic of its own, which is why the draw list
    // further down still holds just the icon.
    auto* button = ui.at<Button>("Button", {0, 0}, {50, 50}, &icon->object());
    EXPECT_TRUE(button->isInteractable());
    panel->interactable = false;
    EXPECT_FALSE(button->isInteractable());

    // The draw list carries the multiplied colour and drops what is invisible.
    auto items = collectUiDrawList(ui.rt);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].source, icon);
    EXPECT_NEAR(items[0].color.w, 0.2f, 1e-6f);
    // The nested elements are all centred, so the icon surrounds the screen centre (540, 960) by
    // 50 on each side.
    EXPECT_EQ(items[0].bounds, (Box{{490, 910}, {590, 1010}}));
    // A factor of 0 makes the whole product 0, and the icon is left out of the list rather than
    // drawn transparent.
    panel->alpha = 0;
    EXPECT_TRUE(collectUiDrawList(ui.rt).empty());
}

TEST(OpacityGroup, FadeTweenDrivesTheGroupAlpha) {
    uitest::UiFixture ui;
    auto* group = ui.at<OpacityGroup>("Page", {0, 0}, {100, 100});
    // Linear easing makes the halfway value easy to work out: 13 frames of 0.02 s are 0.26 s of
    // 0.5 s, so 52% of the way from 1 to 0 leaves 0.48.
    fade(*group, 0, 0.5f).setEase(Ease::Linear);
    ui.rt.runFrames(13, 0.02f);
    EXPECT_NEAR(group->alpha, 0.48f, 1e-4f);
    // 33 frames make 0.66 s, beyond the end. The alpha must land on exactly 0 without
    // overshooting, and the finished tween must no longer be counted as live.
    ui.rt.runFrames(20, 0.02f);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(ui.rt.system<TweenSystem>().liveCount(), 0u);
}

// Notifications are tested first without a group, where the toggles are independent, and then with
// both in one group, where switching one on switches the other off.
TEST(Toggle, NotifiesOnlyRealChangesAndKeepsOneOnInItsGroup) {
    uitest::UiFixture ui;
    auto* group = ui.rt.createObject("Group")->addComponent<ToggleGroup>();
    auto* a = ui.at<Toggle>("A", {-200, 0}, {100, 100});
    auto* b = ui.at<Toggle>("B", {200, 0}, {100, 100});
    auto* mark = ui.at<Image>("Mark", {0, 0}, {50, 50}, &a->object());
    a->graphic = mark;
    std::vector<std::string> heard;
    a->onValueChanged.add([&](bool on) { heard.push_back(on ? "A on" : "A off"); });
    b->onValueChanged.add([&](bool on) { heard.push_back(on ? "B on" : "B off"); });

    a->setIsOn(true);
    // Setting the value it already has is no change, so "A on" is heard once.
    a->setIsOn(true);
    b->setIsOnWithoutNotify(true);
    b->setIsOnWithoutNotify(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"A on"}));
    // The mark is A's graphic and is shown or hidden through rendererAlpha, 1 for on and 0 for
    // off.
    EXPECT_EQ(mark->rendererAlpha, 1);

    // A is on and B is off when they join, so the group starts with a single active member.
    a->setGroup(group);
    b->setGroup(group);
    b->setIsOn(true);  // the other member goes off first
    EXPECT_EQ(heard, (std::vector<std::string>{"A on", "A off", "B on"}));
    EXPECT_EQ(mark->rendererAlpha, 0);
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{b}));

    // Clicking the one that is on cannot switch the group off, unless it allows that.
    auto* events = ui.rt.createObject("EventSystem")->addComponent<EventSystem>();
    // Makes B's rectangle something a click can hit; the centre is then taken from its box on
    // screen.
    auto* bImage = b->object().addComponent<Image>();
    events->click(bImage->rect()->screenBox().center());
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    events->click(bImage->rect()->screenBox().center());
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->anyTogglesOn());
}

// The expected list holds three entries for seven calls. Raising the maximum leaves the value
// alone, 250 is cut to 100, lowering the maximum to 40 pulls the value along, and 12.6 is rounded
// to 13; the repeated 100, the switch to whole numbers at 40 and the silent 20 add nothing.
TEST(Slider, KeepsItsValueInRangeAndNotifiesChanges) {
    uitest::UiFixture ui;
    auto* slider = ui.at<Slider>("Health", {0, 0}, {400, 40});
    auto* fill = ui.element("Fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, &slider->object());
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.add([&](float v) { heard.push_back(v); });

    slider->setMaxValue(100);
    slider->setValue(250);    // clamped to 100
    slider->setValue(100);    // no change
    slider->setMaxValue(40);  // the value follows the range down
    slider->setWholeNumbers(true);
    slider->setValue(12.6f);  // 13
    slider->setValueWithoutNotify(20);
    EXPECT_EQ(heard, (std::vector<float>{100, 40, 13}));
    EXPECT_EQ(slider->value(), 20);
    // The fill is sized by its right anchor, the value's share of the range: 20 / 40 = 0.5. The
    // silent setter moves it too.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);

    // Pressing three quarters along the bar sets three quarters of the range.
    auto* events = ui.rt.createObject("EventSystem")->addComponent<EventSystem>();
    slider->object().addComponent<Image>();
    Box box = slider->getComponent<Rect>()->screenBox();
    // The bar spans x 340..740, so the press is at 640 and gives 0.75 * 40 = 30.
    events->pointerDown({box.min.x + box.width() * 0.75f, box.center().y});
    EXPECT_EQ(slider->value(), 30);
    // The press keeps hold of the slider after the pointer leaves its box; a position before the
    // start is held at the minimum.
    events->pointerMove({box.min.x - 50, box.center().y});  // dragging beyond the start
    EXPECT_EQ(slider->value(), 0);
    events->pointerUp({box.min.x - 50, box.center().y});
    EXPECT_EQ(heard.back(), 0);
}

// Follows one button through its states. The tint is multiplied onto the image's own colour, so
// base is saved first and image->color itself is not expected to change.
TEST(Selectable, TintsItsGraphicPressedWhileHeldOverItAndGreyWhenDisabled) {
    uitest::UiFixture ui;
    auto* events = ui.rt.createObject("EventSystem")->addComponent<EventSystem>();
    auto* image = ui.at<Image>("Button", {0, 0}, {300, 200});
    auto* button = image->object().addComponent<Button>();
    Vec2 centre = image->rect()->screenBox().center();
    const Color base = image->color;

    EXPECT_EQ(image->drawColor(), base * button->colors.normalColor);
    events->pointerMove(centre);
    EXPECT_EQ(button->state(), SelectionState::Highlighted);
    events->pointerDown(centre);
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    EXPECT_EQ(image->drawColor(), base * button->colors.pressedColor);
    events->pointerMove({2000, 2000});  // dragged off: no longer looks pressed
    EXPECT_EQ(button->state(), SelectionState::Normal);
    // The button is let go before it is disabled, so the Disabled state is not mixed with a press
    // still going on.
    events->pointerUp({2000, 2000});

    button->interactable = false;
    EXPECT_EQ(button->state(), SelectionState::Disabled);
    EXPECT_EQ(image->drawColor(), base * button->colors.disabledColor);
}
