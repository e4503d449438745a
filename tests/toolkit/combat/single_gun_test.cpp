/*
 * Exercises SingleGun from finding a target to firing at it, and its wearing by a holder. Targets
 * inside the gun's sphere become candidates in lockTargets, locks are taken from them into
 * lockTarget, and each barrel fires at the lock of its own index. Shots are recorded in the shared
 * list ShotProbe::shots, which the tests read for target, time and damage. Time moves only when a
 * test runs frames, so the frame counts decide how many locks and shots there can be.
 */
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/interaction_object.h"
#include "engine/anim/ik/interaction_system.h"
#include "engine/audio/audio_system.h"
#include "tests/toolkit/combat/combat_fixture.h"
#include "toolkit/flow/event_manager.h"

namespace combat_test {
namespace {

using Tamsel::SingleGun;

// The times come in firing order, which lets a test compare the whole rhythm at once.
std::vector<double> shotTimes() {
    std::vector<double> out;
    for (auto& s : ShotProbe::shots) out.push_back(s.time);
    return out;
}

TEST_F(CombatTest, TargetInTheSphereIsLockedNextFrameShotAtOnceThenEveryInterval) {
    auto setting = weaponSetting();
    // The damage and the kind of death are set here so that they can be recognised in the recorded
    // shot.
    setting->attack = 3;
    setting->deadType = PersonDeadType::Shoot;
    SingleGun* gun = makeGun(setting, 5);
    Dummy* dummy = target("Enemy", {3, 0, 0});

    // A single frame is enough to find the target, lock it and fire the first shot.
    rt.frame(kFrame);
    ASSERT_EQ(gun->lockTarget.size(), 1u);
    EXPECT_EQ(gun->lockTarget[0].get(), dummy);
    ASSERT_EQ(ShotProbe::shots.size(), 1u);
    EXPECT_EQ(ShotProbe::shots[0].target, &dummy->transform());
    EXPECT_EQ(ShotProbe::shots[0].damage, 3);
    EXPECT_EQ(ShotProbe::shots[0].type, PersonDeadType::Shoot);

    rt.runFrames(36, kFrame);
    // A frame is 1/16 s, so the interval of 0.75 s is 12 frames, and the shots fall on frames 1,
    // 13, 25 and 37. These times are exact in binary, which is why they can be compared without a
    // tolerance.
    EXPECT_EQ(shotTimes(),
              (std::vector<double>{kFrame, kFrame + 0.75, kFrame + 1.5, kFrame + 2.25}));
    // Every shot leaves from the muzzle; the grip kicks back and comes home.
    for (auto& shot : ShotProbe::shots)
        EXPECT_NEAR(glm::distance(shot.from, Vec3(0.5f, 0, 0)), 0, 1e-4f);
    // The last frame run was itself a shot frame, so the grip is still displaced. Three frames
    // later, after 0.1875 s, it is back at exactly zero.
    EXPECT_GT(gun->guns[0].grip->localPosition().y, 0);
    rt.runFrames(3, kFrame);
    EXPECT_EQ(gun->guns[0].grip->localPosition(), Vec3(0));
}

TEST_F(CombatTest, OnlyCandidatesCloserThanAHundredUnitsAreLocked) {
    struct Case {
        float distance;
        bool locked;
    };
    // The sphere of 150 takes in the three distances, so the result depends on the lock limit
    // alone. The limit is strict: 99 locks and 100 does not.
    for (Case c : {Case{99, true}, Case{100, false}, Case{120, false}}) {
        SingleGun* gun = makeGun(weaponSetting(), 150);
        Dummy* dummy = target("Enemy", {c.distance, 0, 0});
        rt.runFrames(10, kFrame);
        SCOPED_TRACE(c.distance);
        ASSERT_EQ(gun->lockTargets.size(), 1u);  // a candidate all the same
        EXPECT_EQ(gun->lockTargets[0].get(), &dummy->transform());
        EXPECT_EQ(gun->lockTarget.empty(), !c.locked);
        EXPECT_EQ(ShotProbe::shots.empty(), !c.locked);
        // Removes the gun together with its parent, so that the next case starts without the old
        // pair.
        rt.destroyImmediate(&gun->transform().parent()->object());
        rt.destroyImmediate(&dummy->object());
        // The list is static and would carry the shots of the 99 case into the next one.
        ShotProbe::shots.clear();
    }
}

TEST_F(CombatTest, CandidatesOfOtherLayersOrDeadOnArrivalAreIgnored) {
    SingleGun* gun = makeGun(weaponSetting(), 5);
    // Both objects are well inside the radius of 5, so distance cannot be what rules them out.
    target("Friend", {2, 0, 0}, kWallLayer);
    // Dead before the first frame, so it must not even become a candidate.
    target("Corpse", {0, 0, 2})->alive = false;
    rt.runFrames(5, kFrame);
    EXPECT_TRUE(gun->lockTargets.empty());
    EXPECT_TRUE(ShotProbe::shots.empty());
}

TEST_F(CombatTest, EnemyDeathStopsTheBarrelAndTheBodyEasesBackToRest) {
    SingleGun* gun = makeGun(weaponSetting(), 8);
    Dummy* dummy = target("Enemy", {4, 0, 4});
    Transform& body = *gun->transform().parent();
    rt.runFrames(4, kFrame);
    // The target at (4, 0, 4) lies at a yaw of 45 degrees, and the parent body turns to it, not
    // just the barrel.
    EXPECT_NEAR(yawOf(body), 45, 0.5f);
    // Four frames are 0.25 s, less than the interval, so there has been just the first shot.
    ASSERT_EQ(ShotProbe::shots.size(), 1u);

    dummy->alive = false;
    Tamsel::EventManager::EnemyDeath.raise(&dummy->transform());
    // Both lists are empty as soon as raise returns, before another frame runs.
    EXPECT_TRUE(gun->lockTarget.empty());
    EXPECT_TRUE(gun->lockTargets.empty());
    rt.runFrames(32, kFrame);  // two seconds, past two more intervals
    EXPECT_EQ(ShotProbe::shots.size(), 1u);
    EXPECT_LT(angleBetween(body.localRotation(), identityQuat()), 0.5f);
    // The barrel is lined up with the weapon again.
    EXPECT_NEAR(yawOf(*gun->guns[0].gun), yawOf(gun->transform()), 0.5f);
}

TEST_F(CombatTest, LeavingTheSphereDropsTheTarget) {
    SingleGun* gun = makeGun(weaponSetting(), 5);
    Dummy* dummy = target("Enemy", {3, 0, 0});
    rt.runFrames(2, kFrame);
    ASSERT_EQ(gun->lockTarget.size(), 1u);
    // Far outside the radius of 5. The gun learns of the move in the frames that follow.
    dummy->transform().setPosition({30, 0, 0});
    rt.runFrames(2, kFrame);
    EXPECT_TRUE(gun->lockTargets.empty());
    EXPECT_TRUE(gun->lockTarget.empty());
}

TEST_F(CombatTest, TwoTargetsTurnTheBodyToTheirMidpointAndEachBarrelToItsOwn) {
    auto setting = weaponSetting();
    // The number of locks comes from the setting and the number of barrels from makeGun; here both
    // are two.
    setting->lockTargetCount = 2;
    SingleGun* gun = makeGun(setting, 10, 2);
    Dummy* east = target("East", {6, 0, 0});
    // Locked on its own first: with both in the sphere the later arrival would take both.
    rt.frame(kFrame);
    Dummy* north = target("North", {0, 0, 6});
    rt.runFrames(4, kFrame);

    ASSERT_EQ(gun->lockTarget.size(), 2u);
    EXPECT_EQ(gun->lockTarget[0].get(), east);
    EXPECT_EQ(gun->lockTarget[1].get(), north);
    // The midpoint of (6, 0, 0) and (0, 0, 6) is (3, 0, 3), at a yaw of 45. The barrels themselves
    // point at 90 and 0.
    EXPECT_NEAR(yawOf(*gun->transform().parent()), 45, 0.5f);
    EXPECT_NEAR(yawOf(*gun->guns[0].gun), 90, 0.5f);
    // A yaw near zero may also read just under 360. Shifting by 180 around the fmod maps 359.8 to
    // -0.2, so both sides of zero pass.
    EXPECT_NEAR(std::fmod(yawOf(*gun->guns[1].gun) + 180, 360) - 180, 0, 0.5f);
    // Both barrels fired as soon as they locked.
    ASSERT_EQ(ShotProbe::shots.size(), 2u);
    // East was locked a frame or more before North existed, so its shot comes first.
    EXPECT_EQ(ShotProbe::shots[0].target, &east->transform());
    EXPECT_EQ(ShotProbe::shots[1].target, &north->transform());
}

TEST_F(CombatTest, OneCandidateLocksEveryBarrelOnSuccessiveFrames) {
    auto setting = weaponSetting();
    setting->lockTargetCount = 2;
    SingleGun* gun = makeGun(setting, 10, 2);
    Dummy* only = target("Only", {3, 0, 0});
    // Each frame adds one lock, so two slots need two frames, and the same target may fill both.
    rt.frame(kFrame);
    EXPECT_EQ(gun->lockTarget.size(), 1u);
    rt.frame(kFrame);
    ASSERT_EQ(gun->lockTarget.size(), 2u);
    EXPECT_EQ(gun->lockTarget[1].get(), only);
}

TEST_F(CombatTest, MoreLocksThanBarrelsIsReportedOnceAndFiresWhatExists) {
    auto setting = weaponSetting();
    setting->lockTargetCount = 2;
    SingleGun* gun = makeGun(setting, 10, 1);
    target("Only", {3, 0, 0});
    rt.runFrames(3, kFrame);
    EXPECT_EQ(gun->lockTarget.size(), 2u);
    // The second lock has no barrel to fire it, and three frames are too short for the first
    // barrel to fire again.
    EXPECT_EQ(ShotProbe::shots.size(), 1u);
    // The mismatch lasts over several frames, but the message must not repeat with each of them.
    EXPECT_EQ(cap->count("needs as many guns"), 1);
}

TEST_F(CombatTest, ATargetThatDiesQuietlyIsDroppedOnTheNextFrame) {
    SingleGun* gun = makeGun(weaponSetting(), 5);
    Dummy* dummy = target("Enemy", {3, 0, 0});
    rt.frame(kFrame);
    ASSERT_EQ(gun->lockTarget.size(), 1u);
    dummy->alive = false;  // no enemy-death event
    // With no event raised, it is the gun's own update that must notice the death.
    rt.frame(kFrame);
    EXPECT_TRUE(gun->lockTarget.empty());
    EXPECT_EQ(ShotProbe::shots.size(), 1u);
}

TEST_F(CombatTest, WithoutASettingTheGunLogsAndStaysIdle) {
    SingleGun* gun = makeGun(nullptr, 5);
    target("Enemy", {3, 0, 0});
    rt.runFrames(5, kFrame);
    EXPECT_TRUE(cap->contains("Gun no setting "));
    // The target is in range, yet without a setting it is not even collected as a candidate.
    EXPECT_TRUE(gun->lockTargets.empty());
    EXPECT_TRUE(ShotProbe::shots.empty());
}

// A wearer with full-body IK: its hands take the grips through the interaction system.
class Wearer : public Component, public Tamsel::IWeaponHolder {
  public:
    // Looks on the wearer's own object, so the InteractionSystem has to be added there.
    InteractionSystem* GetInteractionSystem() override { return getComponent<InteractionSystem>(); }
    // A holder may have no body renderer; Wear is called with this one below.
    Renderer* GetBody() override { return nullptr; }
};

TEST_F(CombatTest, WearingSendsTheHandsToTheGripsAfterATenthOfASecond) {
    SingleGun* gun = makeGun(weaponSetting(), 5);
    // The grips are made before SetDefault, which fills leftHandTarget and rightHandTarget from
    // them.
    for (auto [name, effector] : {std::pair{"leftHandTarget", FullBodyEffector::LeftHand},
                                  std::pair{"rightHandTarget", FullBodyEffector::RightHand}}) {
        SceneObject* grip = rt.createObject(name, &gun->transform());
        grip->addComponent<InteractionObject>();
        grip->addComponent<InteractionTarget>()->effector = effector;
    }
    gun->SetDefault();
    ASSERT_TRUE(gun->leftHandTarget && gun->rightHandTarget);
    EXPECT_TRUE(gun->myTrigger);

    SceneObject* person = rt.createObject("Person");
    person->addComponent<FullBodyIk>();
    auto* ik = person->addComponent<InteractionSystem>();
    auto* wearer = person->addComponent<Wearer>();
    // Gives the new components a frame to start before the gun uses them.
    rt.frame(kFrame);
    gun->Wear(wearer);
    EXPECT_EQ(gun->holder.get(), wearer);
    // One barrel, so one entry, which is zero after Wear.
    EXPECT_EQ(gun->interval, std::vector<float>{0});
    EXPECT_FALSE(ik->isInInteraction(FullBodyEffector::LeftHand));
    // Two frames are 0.125 s, just past the delay of a tenth of a second; one frame would be too
    // short.
    rt.runFrames(2, kFrame);
    EXPECT_EQ(ik->interactionObject(FullBodyEffector::LeftHand),
              gun->leftHandTarget->object().getComponent<InteractionObject>());
    EXPECT_EQ(ik->interactionObject(FullBodyEffector::RightHand),
              gun->rightHandTarget->object().getComponent<InteractionObject>());

    // Taking the gun off is done by passing null, which clears the holder and also logs a message.
    gun->Wear(nullptr);
    EXPECT_FALSE(gun->holder);
    EXPECT_TRUE(cap->contains("<color=#FF00FF>Empty Holder</color>"));
}

TEST_F(CombatTest, ShotsPlayOneOfTheClipsAtTheWeapon) {
    SingleGun* gun = makeGun(weaponSetting(), 5);
    std::string error;
    // With a single clip in the list, the choice among clips has one possible result.
    gun->audioClips = {rt.system<AudioSystem>().loadClip("sounds/shot.wav", error)};
    gun->AudioVolume = 0.6f;
    // The sound is expected at this position, so a moved parent shows that it is not played at the
    // origin.
    gun->transform().parent()->setPosition({1, 0, 1});
    target("Enemy", {3, 0, 0});
    rt.frame(kFrame);
    // The null device keeps a record of what was played, so the test needs no real sound output.
    const auto& played = rt.system<AudioSystem>().nullDevice()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, gun->audioClips[0]);
    EXPECT_EQ(played[0].position, Vec3(1, 0, 1));
    EXPECT_FLOAT_EQ(played[0].volume, 0.6f);
}

}  // namespace
}  // namespace combat_test
