/*
 * Sends pointer positions to an EventSystem over two overlapping buttons and checks who receives
 * the result, by click counters and by a journal of raw events. A click needs press and release on
 * the same button, and the topmost graphic that takes raycasts decides which object that is. Enter
 * and exit also reach the ancestors of the object under the pointer. The positions are in screen
 * pixels, which equal canvas units at the fixture's default size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Writes every pointer event it gets into a shared journal as "<object>.<event>".
class PointerProbe : public Component,
                     public PointerEnterReceiver,
                     public PointerExitReceiver,
                     public PointerDownReceiver,
                     public PointerUpReceiver {
  public:
    // Keeps a reference, not a copy: several probes write to the same list, and that makes the
    // order of events between objects visible.
    explicit PointerProbe(std::vector<std::string>& journal) : journal_(journal) {}
    void onPointerEnter(const PointerEvent&) override { log("enter"); }
    void onPointerExit(const PointerEvent&) override { log("exit"); }
    void onPointerDown(const PointerEvent&) override { log("down"); }
    void onPointerUp(const PointerEvent&) override { log("up"); }

  private:
    void log(const char* what) { journal_.push_back(object().name() + "." + what); }
    std::vector<std::string>& journal_;
};

// Two overlapping buttons: Back spans x 0..400, Front (a later sibling, so on top) x 300..700,
// both 200 high around y 1000 of a 1080 x 1920 screen.
struct TwoButtons : uitest::UiFixture {
    // The initialisers create objects in this order, and Back must come before Front: the later
    // sibling lies on top, which the overlap tests rely on.
    EventSystem* events = rt.createObject("EventSystem")->addComponent<EventSystem>();
    Button* back = button("Back", {-340, 40});
    Button* front = button("Front", {-40, 40});
    int backClicks = 0, frontClicks = 0;

    TwoButtons() {
        // The listeners capture this, so a TwoButtons must stay where it was constructed and not
        // be copied or moved.
        back->onClick.add([this] { ++backClicks; });
        front->onClick.add([this] { ++frontClicks; });
    }
    // The centre is measured from the canvas centre (540, 960): {-340, 40} becomes (200, 1000), so
    // 400 units of width cover x 0..400. The Image is what makes the button's area hittable.
    Button* button(const std::string& name, Vec2 center) {
        Button* b = at<Button>(name, center, {400, 200});
        b->object().addComponent<Image>();
        return b;
    }
};

// One point for each region: x 350 is inside both buttons, 100 is left of Front's edge at 300, 650
// is right of Back's edge at 400, and the last lies far below both.
constexpr Vec2 kOverlap{350, 1000};
constexpr Vec2 kBackOnly{100, 1000};
constexpr Vec2 kFrontOnly{650, 1000};
constexpr Vec2 kNothing{900, 200};

}  // namespace

TEST(PointerEvents, ClickGoesToTheTopmostButtonOnly) {
    TwoButtons ui;
    ui.events->click(kOverlap);
    EXPECT_EQ(ui.frontClicks, 1);
    EXPECT_EQ(ui.backClicks, 0);
    ui.events->click(kBackOnly);
    EXPECT_EQ(ui.backClicks, 1);
    ui.events->click(kNothing);
    // The sum covers both counters at once, so a stray click on either button would show.
    EXPECT_EQ(ui.backClicks + ui.frontClicks, 2);

    // A press on one button released over another is no click.
    ui.events->pointerDown(kBackOnly);
    ui.events->pointerUp(kFrontOnly);
    EXPECT_EQ(ui.backClicks + ui.frontClicks, 2);
}

TEST(PointerEvents, WhatLiesOnTopDecidesWhoGetsTheClick) {
    struct Case {
        const char* what;
        void (*setUp)(TwoButtons&);
        int front, back;
    };
    const Case cases[] = {
        {"a label inside the front button passes the click up to it",
         [](TwoButtons& ui) {
             ui.at<Text>("Label", {0, 0}, {50, 50}, &ui.front->object())->text = "Go";
         },
         1, 0},
        {"a graphic that is no raycast target is passed through",
         [](TwoButtons& ui) {
             // Glow is created last and spans x 100..900, so it covers the clicked point and lies
             // above both buttons. Front can get the click only if the hit test skips it.
             ui.at<Image>("Glow", {-40, 40}, {800, 800})->raycastTarget = false;
         },
         1, 0},
        {"a group that does not block raycasts lets the click reach the button below",
         [](TwoButtons& ui) {
             // Front is still drawn on top but is no longer hit, so Back receives the click.
             ui.front->object().addComponent<OpacityGroup>()->blocksRaycasts = false;
         },
         0, 1},
        {"a group that is not interactable keeps the click without acting on it",
         [](TwoButtons& ui) {
             // Unlike the case before, Front is still hit here. It swallows the click, and Back
             // must not get it instead.
             ui.front->object().addComponent<OpacityGroup>()->interactable = false;
         },
         0, 0},
        {"a full-screen blocker on a higher canvas takes the click",
         [](TwoButtons& ui) {
             SceneObject* overlay = ui.rt.createObject("Overlay");
             // Order 5 lifts this canvas above the one with the buttons. Its image has no button,
             // so the click ends there and neither counter moves.
             overlay->addComponent<Canvas>()->sortingOrder = 5;
             auto* r = ui.rt.createObject("Blocker", &overlay->transform())->addComponent<Rect>();
             // Anchors at opposite corners with a zero sizeDelta fill the canvas whatever the
             // screen size.
             r->setAnchors({0, 0}, {1, 1});
             r->sizeDelta = {0, 0};
             r->object().addComponent<Image>();
         },
         0, 0},
        {"an inactive front button is not hit",
         [](TwoButtons& ui) { ui.front->object().setActive(false); }, 0, 1},
    };
    // A new scene for each case, as the set-up changes are never undone and the counters have to
    // start at 0.
    for (const Case& c : cases) {
        TwoButtons ui;
        c.setUp(ui);
        ui.events->click(kOverlap);
        EXPECT_EQ(ui.frontClicks, c.front) << c.what;
        EXPECT_EQ(ui.backClicks, c.back) << c.what;
    }
}

TEST(PointerEvents, EnterExitDownUpFollowThePointerAndOverUiTest) {
    TwoButtons ui;
    std::vector<std::string> journal;
    ui.back->object().addComponent<PointerProbe>(journal);
    ui.front->object().addComponent<PointerProbe>(journal);
    // The canvas has no graphic of its own; its probe hears enter and exit only as the ancestor of
    // the buttons.
    ui.canvasObject->addComponent<PointerProbe>(journal);

    EXPECT_FALSE(ui.events->isPointerOverGameObject());  // no pointer yet
    ui.events->pointerMove(kBackOnly);
    EXPECT_TRUE(ui.events->isPointerOverGameObject());
    // Going from Back to Front produces no canvas event, since the canvas is above both and the
    // pointer never left it.
    ui.events->pointerMove(kOverlap);
    ui.events->pointerDown(kOverlap);
    ui.events->pointerMove(kNothing);
    EXPECT_FALSE(ui.events->isPointerOverGameObject());
    ui.events->pointerUp(kNothing);

    // Enter runs from the ancestor down and exit from the child up. The press is logged by Front
    // alone, not by the canvas too, and the release goes to the object that was pressed although
    // the pointer is elsewhere by then.
    const std::vector<std::string> expected{"Canvas.enter", "Back.enter", "Back.exit",
                                            "Front.enter",  "Front.down", "Front.exit",
                                            "Canvas.exit",  "Front.up"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(ui.frontClicks, 0);
}
