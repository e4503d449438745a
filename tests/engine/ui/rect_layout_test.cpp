/*
 * Checks the arithmetic of UI layout: first the scale a CanvasScaler derives from a screen size,
 * then the boxes that anchors, pivot, offset and size produce with that scale. Layout is computed
 * in canvas units and multiplied by the scale to get pixels, with y growing upwards. Boxes are
 * compared with a small tolerance, as the scale need not be exact.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The trace adds the caller's label to a failure; without it every report would point at the same
// lines in this helper.
void expectBox(const Box& actual, Box expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

}  // namespace

TEST(CanvasScaler, ScaleFollowsWidthHeightOrTheirLogarithmicMix) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and match 1 the height ratio. At 540 x 1200 these are 540 /
    // 1080 = 0.5 and 1200 / 1920 = 0.625. Halfway, the logarithms are averaged, which is the
    // geometric mean: sqrt(0.5 * 0.625) = 0.559, not the plain average 0.5625.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{540, 1200}, 0, 0.5f},
        {{540, 1200}, 1, 0.625f},
        {{540, 1200}, 0.5f, 0.5590170f},
        {{2160, 1920}, 0.5f, 1.4142135f},
        {{1080, 1920}, 7, 1},  // match is clamped to 0..1
    };
    CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.scaleFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In this mode the screen size plays no part, so an arbitrary one is passed.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.scaleFor({123, 456}), 2);
}

TEST(RectLayout, AnchoredElementsFollowTheScreenAtTwoSizes) {
    uitest::UiFixture ui;  // 1080 x 1920, scale 1, matching width
    // Anchor and pivot are both the top right corner, so the offset places that corner: 1080 - 20
    // = 1060 and 1920 - 30 = 1890. The size then extends left and down.
    Rect* corner = ui.element("Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    // Stretched between the left and right edges, so sizeDelta.x is added to the parent's width:
    // 1080 - 40 = 1040, centred as x 20..1060.
    Rect* bar = ui.element("Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 150});
    Rect* inset =
        ui.element("Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, &corner->object());

    expectBox(corner->screenBox(), {{860, 1790}, {1060, 1890}}, "corner at reference size");
    expectBox(bar->screenBox(), {{20, 10}, {1060, 160}}, "bar at reference size");
    expectBox(inset->screenBox(), {{865, 1795}, {1055, 1885}}, "inset at reference size");

    // A taller, narrower screen: half scale by width, so the canvas is 1080 x 2400 units.
    ui.setScreen(540, 1200);
    ui.rt.frame(0.02f);
    EXPECT_NEAR(ui.canvas->scaleFactor(), 0.5f, 1e-6f);
    // The canvas is now 2400 units high, so the corner's top is at 2370 units, or 1185 pixels.
    expectBox(corner->screenBox(), {{430, 1135}, {530, 1185}}, "corner on the small screen");
    expectBox(bar->screenBox(), {{10, 5}, {530, 80}}, "bar on the small screen");
    expectBox(inset->screenBox(), {{432.5f, 1137.5f}, {527.5f, 1182.5f}},
              "inset on the small screen");
    // Offsets and sizes stay in canvas units; only the boxes on screen are scaled.
    EXPECT_NEAR(corner->anchoredPosition().x, -20, 1e-4f);
    EXPECT_NEAR(corner->anchoredPosition().y, -30, 1e-4f);
    EXPECT_NEAR(bar->size().x, 1040, 1e-4f);

    // Matching the height instead gives a 864-unit wide canvas at scale 0.625.
    ui.scaler->matchWidthOrHeight = 1;
    // The new match shows without another frame. At 0.625 the canvas is 1920 units high again, so
    // just the horizontal values need the new width.
    expectBox(corner->screenBox(),
              {{(864 - 220) * 0.625f, (1920 - 130) * 0.625f}, {(864 - 20) * 0.625f, 1890 * 0.625f}},
              "corner matching height");
}

TEST(RectLayout, LocalPositionMovesTheElementAndIsItsAnchoredOffset) {
    uitest::UiFixture ui;
    Rect* page = ui.element("Page", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(page->transform().localPosition(), Vec3(0, 0, 0));
    expectBox(page->screenBox(), {{0, 0}, {1080, 1920}}, "page shown");

    // Moving the page off to the left by a screen width, as a page slide does.
    page->transform().setLocalPosition({-1080, 0, 0});
    expectBox(page->screenBox(), {{-1080, 0}, {0, 1920}}, "page slid out");
    // The position set through the transform reads back as the anchored offset: both describe the
    // same placement.
    EXPECT_EQ(page->anchoredPosition(), Vec2(-1080, 0));

    // Scaling the element scales its box about its pivot.
    page->transform().setLocalPosition({0, 0, 0});
    page->transform().setLocalScale({0.5f, 0.5f, 1});
    // The pivot is the centre (540, 960), so half the size leaves 270 and 480 on either side of
    // it.
    expectBox(page->screenBox(), {{270, 480}, {810, 1440}}, "page at half scale");
}
