/*
 * Measures a click sent straight to the event system over a canvas filled with labelled buttons.
 * The scene is built and run for one frame before the timing starts, and the loop itself runs no
 * frames, so only the click handling is timed.
 */
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace {

// A click on a screen of N buttons in a grid, each with a label: the pointer test walks
// every graphic of the canvas.
void BM_ClickOnButtonGrid(benchmark::State& state) {
    engine::Runtime rt;
    rt.screen().width = 1080;
    rt.screen().height = 1920;
    engine::SceneObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    canvas->addComponent<engine::ui::CanvasScaler>()->referenceResolution = {1080, 1920};
    const int count = static_cast<int>(state.range(0));
    int clicks = 0;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* b = rt.createObject("Button", &canvas->transform());
        auto* r = b->addComponent<engine::ui::Rect>();
        r->sizeDelta = {100, 60};
        // The steps equal the button size, so neighbours touch without gaps: button 0 is at (-450,
        // -900) and button 199, in column 9 of row 19, at (450, 240).
        r->setAnchoredPosition(
            {static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 60 - 900});
        b->addComponent<engine::ui::Image>();
        b->addComponent<engine::ui::Button>()->onClick.add([&clicks] { ++clicks; });
        // The label covers its button, so it is taken out of the pointer test to leave the
        // button's image as the target.
        rt.createObject("Label", &b->transform())->addComponent<engine::ui::Text>()->raycastTarget =
            false;
    }
    auto* events = rt.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    rt.frame(0.02f);
    for (auto _ : state) events->click({540, 960});
    benchmark::DoNotOptimize(clicks);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickOnButtonGrid)->Arg(200);

}  // namespace
