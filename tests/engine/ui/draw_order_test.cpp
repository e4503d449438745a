/*
 * Builds a small UI tree, collects its draw list once, edits the tree and collects the list again,
 * so that anything kept from the first walk gets the chance to be out of date. Lists are compared
 * by object name for order, by bounds for layout and by colour for opacity groups. Every table
 * case constructs its own Screen, so an edit cannot leak into the next case. In the table-driven
 * tests a frame runs between the edit and the walk that is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A panel with two icons, beside a label, on the screen canvas; a second canvas drawn below
// it holds a backdrop.
struct Screen : uitest::UiFixture {
    // Members are initialised in declaration order, after the fixture base has made the canvas.
    // The panel must therefore stay above the icons that take it as parent, and reordering these
    // lines would also change the sibling order the tests expect: Panel, First, Second, Label.
    Image* panel = at<Image>("Panel", {0, 0}, {400, 400});
    Image* first = at<Image>("First", {-100, 0}, {50, 50}, &panel->object());
    Image* second = at<Image>("Second", {100, 0}, {50, 50}, &panel->object());
    Text* label = at<Text>("Label", {0, 600}, {300, 80});
    SceneObject* below = rt.createObject("Below");
    Image* backdrop = nullptr;

    Screen() {
        // Order -1 puts this canvas under the fixture's, so Backdrop leads the list although its
        // object is created last.
        below->addComponent<Canvas>()->sortingOrder = -1;
        auto* r = rt.createObject("Backdrop", &below->transform())->addComponent<Rect>();
        backdrop = r->object().addComponent<Image>();
    }

    // Names of the drawn objects, bottom one first. Each call makes a new walk, so calling it
    // before an edit is also what fills the kept state.
    std::vector<std::string> drawn() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : collectUiDrawList(rt))
            names.push_back(item.source->object().name());
        return names;
    }
    // Looks the graphic up in a fresh list. One that is not drawn gives a value-initialised Box
    // instead of an error, so a wrong result here can also mean that the item is missing.
    Box boundsOf(const Graphic* g) {
        for (const UiDrawItem& item : collectUiDrawList(rt))
            if (item.source == g) return item.bounds;
        return {};
    }
};

using Names = std::vector<std::string>;

}  // namespace

// The walk keeps what it found between frames; every change to the UI's shape must show in
// the next draw list all the same.
TEST(UiDrawOrder, FollowsEveryChangeOfTheTreeBetweenWalks) {
    // change is a plain function pointer, so the lambdas below cannot capture and must reach
    // everything through the Screen they are given.
    struct Case {
        const char* what;
        void (*change)(Screen&);
        Names expected;
    };
    const Case cases[] = {
        {"nothing changed", [](Screen&) {}, {"Backdrop", "Panel", "First", "Second", "Label"}},
        {"a sibling moved to the front",
         [](Screen& s) { s.second->transform().setAsFirstSibling(); },
         {"Backdrop", "Panel", "Second", "First", "Label"}},
        {"an element moved under another parent",
         [](Screen& s) { s.first->transform().setParent(&s.label->transform()); },
         {"Backdrop", "Panel", "Second", "Label", "First"}},
        {"a parent deactivated hides its children",
         [](Screen& s) { s.panel->object().setActive(false); },
         {"Backdrop", "Label"}},
        {"a graphic disabled",
         [](Screen& s) { s.label->setEnabled(false); },
         {"Backdrop", "Panel", "First", "Second"}},
        {"an element destroyed",
         [](Screen& s) { s.rt.destroyImmediate(&s.first->object()); },
         {"Backdrop", "Panel", "Second", "Label"}},
        {"a graphic added to an element drawn without one",
         [](Screen& s) {
             s.rt.createObject("Late", &s.panel->transform())->addComponent<Rect>();
             // Children count from 0: First, Second, then the new object, hence child(2).
             s.panel->transform().child(2)->object().addComponent<Image>();
         },
         {"Backdrop", "Panel", "First", "Second", "Late", "Label"}},
        {"the lower canvas raised above",
         [](Screen& s) { s.below->getComponent<Canvas>()->sortingOrder = 3; },
         {"Panel", "First", "Second", "Label", "Backdrop"}},
        {"the lower canvas put into the world",
         [](Screen& s) { s.below->getComponent<Canvas>()->renderMode = RenderMode::WorldSpace; },
         {"Panel", "First", "Second", "Label"}},
        {"the lower canvas disabled",
         [](Screen& s) { s.below->getComponent<Canvas>()->setEnabled(false); },
         {"Panel", "First", "Second", "Label"}},
        {"a canvas put under the other becomes part of its tree",
         [](Screen& s) { s.below->transform().setParent(&s.panel->transform()); },
         {"Panel", "First", "Second", "Backdrop", "Label"}},
    };
    for (const Case& c : cases) {
        Screen s;
        // This walk has to come before the edit: without it nothing would be kept yet and a stale
        // result could not show. Being an ASSERT, it also ends the test when the starting order is
        // already wrong.
        ASSERT_EQ(s.drawn(), (Names{"Backdrop", "Panel", "First", "Second", "Label"}));
        c.change(s);
        s.rt.frame(0.02f);
        EXPECT_EQ(s.drawn(), c.expected) << c.what;
    }
}

// Traces one icon. The panel's centre is (540, 960), so an offset of -100 puts the icon's centre
// at (440, 960) and its 50 unit square at 415..465 by 935..985.
TEST(UiDrawOrder, LayoutFollowsTheNewParentTheScreenAndTheRectangles) {
    Screen s;
    // Canvas units are pixels at the reference size; the panel is centred.
    EXPECT_EQ(s.boundsOf(s.first), (Box{{415, 935}, {465, 985}}));

    // Under the label, the icon keeps its offset from its new parent's centre.
    s.first->transform().setParent(&s.label->transform(), false);
    s.rt.frame(0.02f);
    // The label's centre is 600 higher, at y 1560, so only the vertical range moves: 1560 - 25 =
    // 1535 to 1585.
    EXPECT_EQ(s.boundsOf(s.first), (Box{{415, 1535}, {465, 1585}}));

    // A rectangle resized, then the screen halved: both show without a change of shape.
    s.first->rect()->sizeDelta = {100, 50};
    // Read without a frame in between. The width grows to both sides of x 440, giving 390..490,
    // while the height stays.
    EXPECT_EQ(s.boundsOf(s.first), (Box{{390, 1535}, {490, 1585}}));
    s.setScreen(540, 960);
    s.rt.frame(0.02f);
    // Both screen sides are halved, so the scale is 0.5 and every edge halves with it: 390 becomes
    // 195 and 1585 becomes 792.5.
    EXPECT_EQ(s.boundsOf(s.first), (Box{{195, 767.5f}, {245, 792.5f}}));
}

// Groups are found once per tree; their settings are read on every walk.
TEST(UiDrawOrder, ColoursCarryTheGroupsAsTheyAreAtTheWalk) {
    struct Case {
        const char* what;
        void (*change)(Screen&, OpacityGroup& outer, OpacityGroup& inner);
    };
    const Case cases[] = {
        {"as built", [](Screen&, OpacityGroup&, OpacityGroup&) {}},
        {"alphas changed",
         [](Screen&, OpacityGroup& outer, OpacityGroup& inner) {
             // For the panel and its icons the groups now multiply to 0.25 * 0.8 = 0.2 instead of
             // 0.5 * 0.5 = 0.25. The label is under the outer group alone and goes from 0.5 to
             // 0.25.
             outer.alpha = 0.25f;
             inner.alpha = 0.8f;
         }},
        {"the inner group ignores the outer one",
         [](Screen&, OpacityGroup&, OpacityGroup& inner) { inner.ignoreParentGroups = true; }},
        {"the inner group disabled",
         [](Screen&, OpacityGroup&, OpacityGroup& inner) { inner.setEnabled(false); }},
        {"a group added on an icon",
         [](Screen& s, OpacityGroup&, OpacityGroup&) {
             // A third factor for this icon only: 0.5 * 0.5 * 0.1 = 0.025.
             s.second->object().addComponent<OpacityGroup>()->alpha = 0.1f;
         }},
    };
    for (const Case& c : cases) {
        Screen s;
        // One group above the canvas, one on the panel.
        SceneObject* root = s.rt.createObject("Root");
        s.canvasObject->transform().setParent(&root->transform(), false);
        auto* outer = root->addComponent<OpacityGroup>();
        outer->alpha = 0.5f;
        auto* inner = s.panel->object().addComponent<OpacityGroup>();
        inner->alpha = 0.5f;
        s.rt.frame(0.02f);
        // The result is dropped on purpose; the walk is made so that the groups have been found
        // before the case edits them.
        collectUiDrawList(s.rt);
        c.change(s, *outer, *inner);
        s.rt.frame(0.02f);
        const auto items = collectUiDrawList(s.rt);
        // No case brings an alpha to 0, so all five graphics must stay in the list. Without this
        // check an empty list would pass the loop below.
        ASSERT_EQ(items.size(), 5u) << c.what;
        for (const UiDrawItem& item : items) {
            // The expected value is computed afresh by the graphic itself, so the table needs no
            // numbers: the colour stored in the list has to agree with it.
            EXPECT_EQ(item.color, item.source->drawColor())
                << c.what << ": " << item.source->object().name();
        }
    }
}
