/*
 * Plays the carry scene twice, once by itself and once under keyboard control. The first test runs
 * without a window and judges the result from the captured log and from what is left in the scene.
 * The second opens a hidden window, pushes key events into it and compares the carrier's position
 * before, during and after the key is held.
 */
#include "examples/carry/carry_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "engine/window/game_loop.h"
#include "engine/window/sdl_event_queue.h"
#include "engine/window/window.h"
#include "examples/carry/carry_walker.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/unlock/unlock_area.h"

using namespace engine;

TEST(CarryShowcase, TheCarrierCollectsTheGoldAndPaysBothAreasOpen) {
    ScopedLogCapture cap;
    Log::setConsoleEnabled(false);
    Runtime rt;
    ASSERT_TRUE(buildCarryScene(rt));
    ASSERT_EQ(rt.activeScene().name(), "carry");
    // 750 steps of a thirtieth of a second; the checks below look only at the log gathered on the
    // way and at the final state.
    rt.runSeconds(25, 1.0f / 30);
    Log::setConsoleEnabled(true);

    auto has = [&](const std::string& text) {
        for (const auto& line : cap->lines()) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("carry: bag holds 24")) << "every piece was collected";
    EXPECT_TRUE(has("carry: AreaAGate unlocked"));
    EXPECT_TRUE(has("carry: AreaBGate unlocked")) << "the next area was shown and paid";
    EXPECT_TRUE(has("carry: reached stop 3"));
    auto* bag = rt.findFirst<Tamsel::GoldBag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(rt.find("BagCount"), nullptr);
    // 24 pieces collected less two prices of ten leaves 4, and the label must agree with the bag.
    EXPECT_EQ(bag->MyStuff().size(), 4u) << "two prices of ten, paid one piece a tenth";
    EXPECT_EQ(rt.find("BagCount")->getComponent<ui::Text>()->text, "4");
    EXPECT_EQ(rt.find("AreaA"), nullptr) << "a paid area shrinks away and is deactivated";
    EXPECT_EQ(rt.find("AreaB"), nullptr);
    for (const auto& line : cap->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// A person steers the carrier with the window's keys (the stick they drive), and released it
// walks on along its route.
TEST(CarryShowcase, TheWindowsKeysSteerTheCarrier) {
    // The last argument 0 keeps a driver already chosen in the environment. SDL reads the variable
    // when video starts, so it has to be set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Runtime rt;
    rt.screen().width = 320;
    rt.screen().height = 240;
    WindowOptions options;
    options.hidden = true;
    std::string error;
    std::unique_ptr<Window> window = Window::open(rt, options, &error);
    if (!window) GTEST_SKIP() << "no OpenGL window can be opened here: " << error;
    ASSERT_TRUE(buildCarryScene(rt));
    GameLoop loop(rt, *window);
    loop.setFixedFrameTime(1.0f / 50);
    loop.setPacing(false);
    // Opening a window can queue events of its own; they are dropped so that the keys pushed below
    // are the input the loop sees.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto* carrier = rt.findFirst<Tamsel::showcase::CarryWalker>();
    ASSERT_TRUE(carrier);
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) loop.runOnce();
    };
    run(2);
    const Vec3 start = carrier->transform().position();

    // One key-down counts as held until the key-up, so 50 frames of 1/50 s make one second of
    // steering.
    pushSdlEvent(*window, InputEvent::keyDown(Key::S));
    run(50);
    pushSdlEvent(*window, InputEvent::keyUp(Key::S));
    run(2);
    const Vec3 steered = carrier->transform().position();
    EXPECT_GT(steered.z - start.z, 2.0f) << "down on the stick walks toward the camera";
    EXPECT_NEAR(steered.x, start.x, 1.0f);

    run(50);
    EXPECT_GT(carrier->transform().position().x, steered.x + 1) << "released, it walks on";
}
