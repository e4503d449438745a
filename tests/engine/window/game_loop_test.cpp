/*
 * Drives a GameLoop on a hidden SDL window and checks how events, frames and pauses interact. Most
 * input goes straight to handleEvent, bypassing the SDL queue, and runOnce then advances the loop;
 * it returns false once a quit event has been handled. An event is offered to the UI first, and
 * what the UI does not take goes on to the on-screen joystick, the input system or the pause
 * switch. Screen settings such as frame rate and sleep timeout are written to the runtime and take
 * effect through the loop.
 */
#include "engine/window/game_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

// A hidden 320 x 240 window with its loop; events are handed in as the platform would.
class GameLoopTest : public ::testing::Test {
  protected:
    // The runtime must exist before the window, and both before the loop, as each is handed to the
    // next. The screen size is set before opening, since the window is expected to come up with
    // it.
    void SetUp() override {
        rendertest::keepVideoLoaded();
        rt = std::make_unique<Runtime>();
        rt->screen().width = 320;
        rt->screen().height = 240;
        WindowOptions options;
        options.hidden = true;
        std::string error;
        window = Window::open(*rt, options, &error);
        // A machine without a suitable context skips the test instead of failing it. The body does
        // not run then, but TearDown still does, with loop and window null.
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
        loop = std::make_unique<GameLoop>(*rt, *window);
        stick = rt->createObject("Joystick")->addComponent<OnScreenJoystick>();
    }
    // Reverse order of creation: the loop was given references to the runtime and the window, and
    // the window one to the runtime, so neither may outlive what it was given. Resetting a null
    // pointer does nothing.
    void TearDown() override {
        loop.reset();
        window.reset();
        rt.reset();
    }

    // Coordinates are SDL's, with y growing down from the top edge, unlike the canvas. SDL_Event
    // is a union, so only the member that matches the type is filled. Any type other than motion
    // is treated as a left button event.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Motion is always reported with the left button held, so these moves count as drags.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        loop->handleEvent(e);
    }
    // Only the key symbol is set; scancode, modifiers and repeat stay zero, so code under test
    // that read those would see nothing here.
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        loop->handleEvent(e);
    }

    std::unique_ptr<Runtime> rt;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
    OnScreenJoystick* stick = nullptr;
};

}  // namespace

TEST_F(GameLoopTest, WindowKeepsTheScreenSettingsAtItsPixelSize) {
    EXPECT_EQ(window->drawableSize(), glm::ivec2(320, 240));
    EXPECT_STREQ(rt->system<RenderSystem>().backend().name(), "OpenGL");
    SDL_SetWindowSize(window->sdlWindow(), 400, 300);
    // The event carries no new size, its data fields being zero. The expected 400 therefore has to
    // come from the window itself.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    loop->handleEvent(e);
    EXPECT_EQ(rt->screen().width, 400);
    EXPECT_EQ(rt->screen().width, window->drawableSize().x);
    EXPECT_EQ(rt->screen().height, window->drawableSize().y);
    ASSERT_TRUE(loop->runOnce());
    // The pixels read back show that the drawn frame has the new size too, not just the settings.
    Image frame = rt->system<RenderSystem>().readPixels();
    EXPECT_EQ(frame.width, rt->screen().width);
}

TEST_F(GameLoopTest, PressOnTheLowerHalfPlacesTheStickAndDraggingSteersIt) {
    // The window is 240 high, so y 60 is above the middle and y 200 below it.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 60);  // upper half: not the stick's
    EXPECT_FALSE(stick->pressed());
    mouse(SDL_MOUSEBUTTONUP, 100, 60);

    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    ASSERT_TRUE(stick->pressed());
    EXPECT_EQ(stick->origin(), Vec2(100, 200));
    // 50 pixels to the right of the origin give half deflection.
    mouse(SDL_MOUSEMOTION, 150, 200);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    // From y 200 to 100 is up on the screen, and up is positive on the vertical axis although
    // SDL's y shrinks.
    mouse(SDL_MOUSEMOTION, 100, 100);  // far up: full deflection
    EXPECT_NEAR(stick->Vertical(), 1, 1e-5f);
    ASSERT_TRUE(loop->runOnce());  // drawn while held
    EXPECT_GE(rt->system<RenderSystem>().lastFrameStats().overlayDrawCalls, 1);
    // Release clears both axes, so no direction is left over from the last drag.
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

TEST_F(GameLoopTest, KeysDriveTheSameAxesAndReachTheInputSystem) {
    key(SDLK_w, true);
    key(SDLK_d, true);
    key(SDLK_SPACE, true);
    ASSERT_TRUE(loop->runOnce());
    // Two keys at once would be the vector (1, 1); it is scaled to length 1, which leaves
    // sqrt(0.5), about 0.707, on each axis, so diagonals are not faster.
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(rt->system<InputSystem>().isHeld(Key::Space));
    // W and D have to be released first, or their axes would mix with the left arrow's.
    key(SDLK_w, false);
    key(SDLK_d, false);
    key(SDLK_LEFT, true);
    ASSERT_TRUE(loop->runOnce());
    EXPECT_EQ(stick->Direction(), Vec2(-1, 0));
    key(SDLK_LEFT, false);
    ASSERT_TRUE(loop->runOnce());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

TEST_F(GameLoopTest, EscapePausesTheFramesAndResumesThem) {
    ASSERT_TRUE(loop->runOnce());
    // Counts are compared relative to this one, so the test does not depend on how many frames ran
    // before.
    int64_t frames = rt->time().frameCount;
    key(SDLK_ESCAPE, true);
    // The press toggles the pause and the release does not, or the loop would be running again at
    // the check below.
    key(SDLK_ESCAPE, false);
    EXPECT_TRUE(loop->paused());
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);  // ignored while paused
    EXPECT_FALSE(stick->pressed());
    // A paused loop still returns true, meaning it goes on, but it must not advance the frame
    // count.
    ASSERT_TRUE(loop->runOnce());
    EXPECT_EQ(rt->time().frameCount, frames);
    key(SDLK_ESCAPE, true);
    EXPECT_FALSE(loop->paused());
    ASSERT_TRUE(loop->runOnce());
    EXPECT_EQ(rt->time().frameCount, frames + 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handling the event only records the wish to quit; the next runOnce reports it.
    loop->handleEvent(quit);
    EXPECT_FALSE(loop->runOnce());
}

TEST_F(GameLoopTest, PressesOnTheUiGoToItAndNotToTheStick) {
    rt->createObject("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* canvas = rt->createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    SceneObject* b = rt->createObject("Button", &canvas->transform());
    auto* r = b->addComponent<ui::Rect>();
    // Anchors and pivot at the bottom left, on a canvas without a scaler, put the button at x
    // 0..80 and up to 40 pixels above the lower edge.
    r->setAnchors({0, 0}, {0, 0});
    r->pivot = {0, 0};
    r->sizeDelta = {80, 40};  // bottom-left corner of the screen
    r->setAnchoredPosition({0, 0});
    b->addComponent<ui::Image>();
    int clicks = 0;
    b->addComponent<ui::Button>()->onClick.add([&] { ++clicks; });
    rt->frame(0.02f);

    // SDL's y 230 is 10 pixels above the bottom, inside the button. It is also in the lower half,
    // so the stick would take this press if the UI did not.
    mouse(SDL_MOUSEBUTTONDOWN, 20, 230);
    EXPECT_FALSE(stick->pressed());
    mouse(SDL_MOUSEBUTTONUP, 20, 230);
    EXPECT_EQ(clicks, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 230);  // beside the button: the stick
    EXPECT_TRUE(stick->pressed());
    // Dragging the stick across the button and letting go there clicks nothing.
    mouse(SDL_MOUSEMOTION, 20, 230);
    EXPECT_TRUE(stick->pressed());
    // The press began on the stick, so the release belongs to the stick as well, even over the
    // button.
    mouse(SDL_MOUSEBUTTONUP, 20, 230);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->pressed());
}

// The key events act inside handleEvent, so clicks and held keys are checked without running the
// loop. A key that clicks the button must not count as held for the game as well.
TEST_F(GameLoopTest, SubmitKeysClickTheShownDefaultButtonInsteadOfReachingTheGame) {
    rt->createObject("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* canvas = rt->createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    SceneObject* b = rt->createObject("Button", &canvas->transform());
    b->addComponent<ui::Rect>()->sizeDelta = {80, 40};
    b->addComponent<ui::Image>();
    auto* button = b->addComponent<ui::Button>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    rt->frame(0.02f);

    // Not a default button: Space is the game's (a jump).
    key(SDLK_SPACE, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(rt->system<InputSystem>().isHeld(Key::Space));
    // Each key is released before the next step, so an earlier press cannot make a later isHeld
    // check true.
    key(SDLK_SPACE, false);
    button->isDefault = true;
    key(SDLK_RETURN, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rt->system<InputSystem>().isHeld(Key::Return));
    key(SDLK_RETURN, false);
    key(SDLK_SPACE, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(rt->system<InputSystem>().isHeld(Key::Space));
    key(SDLK_SPACE, false);
    // Hidden, it is not clicked and the key goes on to the game.
    b->setActive(false);
    key(SDLK_SPACE, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(rt->system<InputSystem>().isHeld(Key::Space));
    key(SDLK_SPACE, false);
}

TEST_F(GameLoopTest, EscapeClicksTheShownCancelButtonInsteadOfFreezing) {
    rt->createObject("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* canvas = rt->createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    int clicks = 0;
    // The pause button and, over it, the pause menu's resume: the topmost one takes the key.
    std::vector<SceneObject*> buttons;
    for (const char* name : {"Pause", "Resume"}) {
        SceneObject* b = rt->createObject(name, &canvas->transform());
        b->addComponent<ui::Rect>()->sizeDelta = {80, 40};
        b->addComponent<ui::Image>();
        auto* button = b->addComponent<ui::Button>();
        button->isCancel = true;
        // Resume adds 10 and Pause adds 1, so the total tells which button was clicked: 10 after
        // the first Escape, 11 once Resume is hidden and Pause gets the second. name is captured
        // by value because it changes with the loop.
        button->onClick.add([&clicks, name] { clicks += std::string(name) == "Resume" ? 10 : 1; });
        buttons.push_back(b);
    }
    ASSERT_TRUE(loop->runOnce());
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    EXPECT_EQ(clicks, 10);
    buttons[1]->setActive(false);
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    EXPECT_EQ(clicks, 11);
    EXPECT_FALSE(loop->paused());
    // Besides the flag, a further frame has to be counted, which shows that the loop really keeps
    // running.
    int64_t frames = rt->time().frameCount;
    ASSERT_TRUE(loop->runOnce());
    EXPECT_EQ(rt->time().frameCount, frames + 1);
}

TEST_F(GameLoopTest, NeverSleepKeepsTheScreenAwake) {
    // Each change is followed by a runOnce before SDL is asked. Both directions are tested, so
    // that a screen saver once switched off is also switched on again.
    rt->screen().sleepTimeout = ScreenSettings::kNeverSleep;
    ASSERT_TRUE(loop->runOnce());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    rt->screen().sleepTimeout = -2;  // the system's own setting
    ASSERT_TRUE(loop->runOnce());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(GameLoopTest, TargetFrameRateSpacesTheFramesWithoutVsync) {
    // Vsync is turned off so that the target rate alone spaces the frames: 20 per second makes
    // 0.05 s each, and the bound of 0.045 s leaves some room for timer accuracy.
    rt->screen().vSyncCount = 0;
    rt->screen().targetFrameRate = 20;
    ASSERT_TRUE(loop->runOnce());
    ASSERT_TRUE(loop->runOnce());
    // The loop waits out each frame's share; a busy machine only makes it longer.
    EXPECT_GE(loop->lastRealDeltaTime(), 0.045f);
    // The time the loop measured is also what the game's clock receives as its unscaled step.
    EXPECT_NEAR(rt->time().unscaledDeltaTime, loop->lastRealDeltaTime(), 1e-6f);
}

TEST_F(GameLoopTest, WithoutVsyncOrATargetTheLoopStillKeepsToSixtyFrames) {
    rt->screen().vSyncCount = 0;
    // -1 stands for no target. The bound of 0.015 s is a little under 1/60 s, about 0.0167 s, so a
    // loop running freely would fail.
    rt->screen().targetFrameRate = -1;
    ASSERT_TRUE(loop->runOnce());
    ASSERT_TRUE(loop->runOnce());
    EXPECT_GE(loop->lastRealDeltaTime(), 0.015f);
}

TEST_F(GameLoopTest, APausedLoopSleepsUntilInputComes) {
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    ASSERT_TRUE(loop->paused());
    ASSERT_TRUE(loop->runOnce());
    ASSERT_TRUE(loop->runOnce());
    // Only a lower bound is checked, as in the frame rate tests: a paused loop should wait for
    // events and not spin.
    EXPECT_GE(loop->lastRealDeltaTime(), 0.3f);
    // A key pushed into the queue wakes it at once.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    // Goes through SDL's real queue, unlike the key helper, because the loop has to find the event
    // itself while waiting. SDL copies the event, so the local variable may go away.
    SDL_PushEvent(&e);
    ASSERT_TRUE(loop->runOnce());
    EXPECT_FALSE(loop->paused());
}
