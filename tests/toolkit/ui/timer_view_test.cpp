/*
 * Checks two countdown views on simulated frames: what text they show, when it changes, and how it
 * is scaled and faded. TimerScene puts a text under an object carrying the view and links the two,
 * and a test then calls SetUp with seconds, an end callback and a flag. SetUp writes its first
 * text at once, so that text is checked before a frame runs.
 */
#include "engine/ui/text.h"
#include "toolkit/ui/ui_timer_count_view.h"
#include "toolkit/ui/ui_timer_view.h"
#include "toolkit/ui/widget_fixture.h"

using namespace engine;
using namespace widget_test;
using Tamsel::UITimerCountView;
using Tamsel::UITimerView;

namespace {

template <class View>
struct TimerScene {
    View* view;
    ui::Text* text;
    explicit TimerScene(WidgetTest& t) {
        SceneObject* o = t.rt.createObject("Timer", &t.canvasObject->transform());
        text = t.rt.createObject("Text", &o->transform())->addComponent<ui::Text>();
        view = o->addComponent<View>();
        view->text = text;
    }
};

}  // namespace

TEST_F(WidgetTest, SixtyFiveSecondTimerPulsesInItsLastTenSecondsAndEndsOnce) {
    TimerScene<UITimerView> s(*this);
    EventRecord shows(rt, s.view->object(), {"Show"});
    int ends = 0;
    s.view->SetUp(
        65, [&] { ++ends; }, true);
    EXPECT_EQ(s.text->text, "01:05");
    EXPECT_EQ(shows.lines, std::vector<std::string>{"Show(true)"});

    // Watch the text frame by frame: when it changes, and when a pulse starts.
    int changes = 0, pulsesEarly = 0, pulsesLate = 0;
    std::string shown = s.text->text;
    float scaleBefore = 1;
    int frames = 0;
    // 4000 frames are 80 s, so a timer that never ends fails the checks instead of hanging the
    // test.
    while (s.view->timeStart && frames < 4000) {
        const float timeHasAtRefresh = s.view->timeHas;
        rt.frame(kFrame);
        ++frames;
        if (s.text->text != shown) {
            ++changes;
            shown = s.text->text;
        }
        const float scale = s.text->transform().localScale().x;
        // Counts the frame where the scale rises past 1, so a pulse lasting many frames counts
        // once; the small margin absorbs float error.
        if (scale > 1.0001f && scaleBefore <= 1.0001f) {
            (timeHasAtRefresh <= 10 ? pulsesLate : pulsesEarly)++;
        }
        scaleBefore = scale;
        // Frame 10 is 0.2 s in: about 64.8 s remain, but the text is still the one from SetUp. At
        // frame 70, 1.4 s in, about 63.6 s remain and are cut down to 01:03.
        if (frames == 10) {
            EXPECT_EQ(s.text->text, "01:05");
        }
        if (frames == 70) {
            EXPECT_EQ(s.text->text, "01:03") << "refreshed every 0.2 s";
        }
    }
    EXPECT_NEAR(frames * kFrame, 65, 0.05f);
    EXPECT_EQ(changes, 65) << "01:04 down to 00:00";
    EXPECT_EQ(pulsesEarly, 0);
    EXPECT_EQ(pulsesLate, 10) << "00:09 down to 00:00, each once";
    EXPECT_EQ(shows.lines, (std::vector<std::string>{"Show(true)", "Show(false)"}));
    run(1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(s.text->transform().localScale().x, 1, 1e-4f) << "the last pulse settles";
}

TEST_F(WidgetTest, TimerWithoutFormatShowsWholeSecondsUntilTheFirstRefresh) {
    TimerScene<UITimerView> s(*this);
    // Starts from a transparent, enlarged text to show that SetUp restores both.
    s.text->color.w = 0;
    s.text->transform().setLocalScale(Vec3(3));
    s.view->SetUp(125.7f, nullptr, false);
    EXPECT_EQ(s.text->text, "125");
    EXPECT_EQ(s.text->color.w, 1);
    EXPECT_EQ(s.text->transform().localScale(), Vec3(1));
    run(0.25f);
    EXPECT_EQ(s.text->text, "02:05");
}

TEST(UITimerCountView, RoundsHalvesToTheEvenNeighbour) {
    // Ties go to the even side, so 2.5 gives 2 but 3.5 gives 4; 2.49 and 2.51 are no ties and go
    // to the nearest number.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},  {0.5f, 0},  {1.5f, 2},
                                           {2.49f, 2}, {2.51f, 3}, {-0.5f, 0}, {-1.5f, -2}};
    for (auto [seconds, shown] : cases) {
        EXPECT_EQ(UITimerCountView::RoundHalfEven(seconds), shown) << seconds;
    }
}

TEST_F(WidgetTest, CountViewShowsRoundedSecondsAndEachNewNumberPopsAndFades) {
    TimerScene<UITimerCountView> s(*this);
    s.view->SetUp(2.5f, nullptr, true);
    EXPECT_EQ(s.text->text, "2");
    s.view->SetUp(3.5f, nullptr, true);
    EXPECT_EQ(s.text->text, "4");

    s.view->SetUp(5.4f, nullptr, true);
    EXPECT_EQ(s.text->text, "5");
    run(0.3f);
    EXPECT_NEAR(s.text->color.w, 1, 1e-4f);
    EXPECT_NEAR(s.text->transform().localScale().x, 1, 1e-4f);
    // After 0.96 s, 4.44 s remain, which would round to 4; the text still says 5 because the
    // number changes in whole seconds from SetUp.
    run(0.66f);  // 0.96 s in: faded out and shrunk, before "4" comes at 1.0 s
    EXPECT_EQ(s.text->text, "5");
    EXPECT_NEAR(s.text->color.w, 0, 1e-4f);
    EXPECT_NEAR(s.text->transform().localScale().x, 0.5f, 1e-4f);
    run(0.2f);
    EXPECT_EQ(s.text->text, "4");
    EXPECT_GT(s.text->color.w, 0.1f) << "the new number pops up again";
}
