/*
 * Checks the components that stand between the on-screen joystick and a character, along with a
 * walker that steers to a target and the toggle that hides the joystick. A test sets the raw stick
 * value, and during the next step the driver reads it and passes it on; moveInputVector then shows
 * what reached the character. A change of the stick therefore needs a step before it counts, while
 * clearing the driver's character takes effect within the call.
 */
#include "engine/input/on_screen_joystick.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/movement/easy_character_controller.h"
#include "toolkit/movement/easy_character_target_controler.h"
#include "toolkit/movement/joystick_display.h"
#include "toolkit/movement/movement_fixture.h"
#include "toolkit/movement/player_character_input_manager.h"

using namespace movement_test;

namespace {
// Counts the records the controller receives.
struct CountingMove : Tamsel::EasyCharacterMove {
    std::vector<Vec3> received;
    void record() { received.push_back(moveInputVector()); }
};
}  // namespace

TEST(InputDrivers, CameraYawNinetyMakesStickUpWalkAlongX) {
    MovementScene s;
    s.floor();
    s.camera(90);
    auto* m = s.character({0, 0, 0});
    auto* driver = s.rt.createObject("Input")->addComponent<Tamsel::EasyCharacterController>();
    auto* stickObj = s.rt.createObject("Joystick")->addComponent<OnScreenJoystick>();
    driver->joystick = stickObj;
    driver->Character(m);
    stickObj->setRawInput({0, 1});
    s.steps(80);
    // With the camera turned by 90 degrees, stick-up means +x. In 80 steps, or 1.6 s, the
    // character must get clear of the start without drifting along z.
    EXPECT_GT(m->transform().position().x, 2.0f);
    EXPECT_NEAR(m->transform().position().z, 0.0f, 0.05f);
}

TEST(InputDrivers, ClearingTheCharacterSendsOneZeroMoveAndRaisesCameraLookAtOnSet) {
    MovementScene s;
    s.floor();
    auto* m = s.character({0, 0, 0});
    auto* driver = s.rt.createObject("Input")->addComponent<Tamsel::EasyCharacterController>();
    auto* stickObj = s.rt.createObject("Joystick")->addComponent<OnScreenJoystick>();
    driver->joystick = stickObj;
    int looks = 0;
    // Counts a call only when it carries this character's transform.
    Tamsel::EventManager::CameraLookAt.add([&](Transform* t) { looks += t == &m->transform(); });
    driver->Character(m);
    driver->Character(m);
    EXPECT_EQ(looks, 2);  // setting the same character again raises it again
    stickObj->setRawInput({1, 0});
    s.steps(3);
    EXPECT_GT(glm::length(m->moveInputVector()), 0.9f);
    driver->Character(nullptr);
    // No step has run since the clearing, so the zero input was sent by the call itself. Without
    // it the character would walk on with its last input.
    EXPECT_EQ(glm::length(m->moveInputVector()), 0.0f);
    EXPECT_EQ(driver->Character(), nullptr);
    // The event outlives the test and its handler refers to local variables, so the handler has to
    // be removed before they go.
    Tamsel::EventManager::CameraLookAt.clear();
}

TEST(InputDrivers, InputManagerPauseAndNormalized) {
    MovementScene s;
    s.floor();
    auto* m = s.character({0, 0, 0});
    auto* mgr = s.rt.createObject("Input")->addComponent<Tamsel::PlayerCharacterInputManager>();
    auto* stickObj = s.rt.createObject("Joystick")->addComponent<OnScreenJoystick>();
    mgr->joystick = stickObj;
    mgr->targetMove = m;
    mgr->type = Tamsel::PlayerCharacterInputSystemType::Easy;
    stickObj->setRawInput({0.3f, 0});
    s.steps(1);
    // A partly pushed stick keeps its strength: 0.3 arrives as 0.3. Normalized below stretches the
    // same push to 1.
    EXPECT_NEAR(glm::length(m->moveInputVector()), 0.3f, 1e-4f);
    mgr->Normalized = true;
    s.steps(1);
    EXPECT_NEAR(glm::length(m->moveInputVector()), 1.0f, 1e-4f);
    mgr->Pause = true;
    // The stick is released during the pause, so an input that still measures 1 shows that nothing
    // was sent, not even a zero.
    stickObj->setRawInput({0, 0});
    s.steps(2);
    EXPECT_NEAR(glm::length(m->moveInputVector()), 1.0f, 1e-4f);  // keeps its last input

    auto* third = s.rt.createObject("ThirdPerson")->addComponent<ThirdPersonInput>();
    mgr->Pause = false;
    mgr->type = Tamsel::PlayerCharacterInputSystemType::ThirdPerson;
    // The target is given as a transform, and the manager reaches the ThirdPersonInput on the same
    // object through it.
    mgr->SetTarget(third->transform());
    mgr->MoveForwardBack = true;
    stickObj->setRawInput({0, 0.5f});
    s.steps(1);
    EXPECT_NEAR(third->move.y, 1.0f, 1e-4f);  // normalised, not turned by the camera
    // Set although the stick points forward.
    EXPECT_TRUE(third->walkBackwards);
}

TEST(InputDrivers, TargetWalkerStopsWithinCloseDistanceIgnoringHeight) {
    MovementScene s;
    s.floor();
    auto* m = s.character({0, 0, 0});
    SceneObject* goal = s.rt.createObject("Goal");
    goal->transform().setPosition({0, 5, 3});  // far above: height is ignored
    auto* walker =
        s.rt.createObject("Walker")->addComponent<Tamsel::EasyCharacterTargetControler>();
    walker->characterMove = m;
    walker->target = goal;
    s.steps(300);
    Vec3 p = m->transform().position();
    // Only z is compared, since the goal is 5 up and a distance in three dimensions could never
    // get this small.
    EXPECT_LT(std::abs(p.z - 3), walker->closeDistance + 0.05f);
    // On arrival a zero input is sent; the last direction does not stay in force.
    EXPECT_EQ(glm::length(m->moveInputVector()), 0.0f);
}

TEST(InputDrivers, JoystickDisplayHidesByTransparencyOnly) {
    MovementScene s;
    // The display is given no references by hand. GetProperty finds its parts in the scene, so
    // this tree stands for the layout that it searches.
    auto* ui = s.rt.createObject("UIMapNew");
    auto* toggleObj = s.rt.createObject("ToggleJoystickAndNote", &ui->transform());
    auto* toggle = toggleObj->addComponent<engine::ui::Toggle>();
    auto* note = s.rt.createObject("Note", &toggleObj->transform());
    auto* dj = s.rt.createObject("Dynamic Joystick", &ui->transform());
    auto* bg = s.rt.createObject("Background", &dj->transform());
    auto* img = s.rt.createObject("Handle", &bg->transform())->addComponent<engine::ui::Image>();
    auto* stickObj = bg->addComponent<OnScreenJoystick>();
    auto* display = s.rt.createObject("Display")->addComponent<Tamsel::JoystickDisplay>();
    display->GetProperty();
    ASSERT_EQ(display->hides.size(), 1u);
    s.rt.frame(0.02f);
    // Switching on first makes the next call a real change to off, whatever state the toggle began
    // in.
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_EQ(img->color.w, 0.0f);
    EXPECT_FALSE(note->activeSelf());
    stickObj->setRawInput({1, 0});
    // The joystick's object stays active while its image is transparent, so input still gets
    // through.
    EXPECT_EQ(stickObj->Horizontal(), 1.0f);  // still works
    toggle->setIsOn(true);
    EXPECT_EQ(img->color, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(note->activeSelf());
}
