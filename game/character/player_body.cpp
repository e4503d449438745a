/*
 * Runs one humanoid's life on top of a state machine. GetProperty gathers the parts and tunes
 * them, onStart completes the puppet's bindings, starts the machine and puts the character under
 * the player's or the agent's control, and onUpdate drives the machine and the protection timer.
 * From then on, movement reports and trigger touches become state changes, chiefly through Death
 * and ScareOnTouch, while CatchBody links two bodies in matching states. The current state is what
 * these paths share: they test it first, so a repeated report does not start the same change
 * again.
 */
#include "game/character/player_body.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/assets/registrar.h"
#include "engine/graph/custom_event.h"
#include "engine/graph/graph_machine.h"
#include "engine/motor/character_motor.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joints/character_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine_scheduler.h"
#include "game/character/body_hit.h"
#include "game/character/body_mesh.h"
#include "game/character/player_bag.h"
#include "game/character/player_body_ex.h"
#include "game/character/player_hits.h"
#include "game/character/player_pose.h"
#include "game/flow/scene_variable_objects.h"
#include "game/fx/game_feel.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/core/transform_extensions.h"

namespace {

using Machine = Tamsel::SingletonState<PlayerType, PlayerStateBase>;

const auto kRegistration =
    engine::Registrar<PlayerBody>("PlayerBody")
        .field("prefixName", &PlayerBody::prefixName)
        .field("currentState", &PlayerBody::currentState)
        .field("showLog", &PlayerBody::showLog)
        .field("NPC", &PlayerBody::NPC)
        .field("isGhost", &PlayerBody::isGhost)
        .field("protectTime", &PlayerBody::protectTime)
        .range(0, 3600)
        .field("myCollider", &PlayerBody::myCollider)
        .field("motor", &PlayerBody::motor)
        .field("pose", &PlayerBody::pose)
        .field("moveController", &PlayerBody::moveController)
        .field("puppet", &PlayerBody::puppet)
        .field("ani", &PlayerBody::ani)
        .field("agent", &PlayerBody::agent)
        .field("speedNormal", &PlayerBody::speedNormal)
        .range(0, PlayerBody::kMaxSpeed)
        .field("rotationSpeed", &PlayerBody::rotationSpeed)
        .range(0, PlayerBody::kMaxTurnSpeed)
        .field("speed", &PlayerBody::speed)
        .range(0, PlayerBody::kMaxSpeed)
        .field("liveShader", &PlayerBody::liveShader, BodyMesh::ReadMaterials)
        .field("deathShader", &PlayerBody::deathShader, BodyMesh::ReadMaterials)
        .field("leftHand", &PlayerBody::leftHand)
        .field("rightHand", &PlayerBody::rightHand)
        .field("bodyIK", &PlayerBody::bodyIK)
        .field("leftJoint", &PlayerBody::leftJoint)
        .field("rightJoint", &PlayerBody::rightJoint)
        .field("UI", &PlayerBody::UI)
        .field("body", &PlayerBody::body)
        .field("playerBag", &PlayerBody::playerBag)
        .field("throwStuff", &PlayerBody::throwStuff)
        .field("deadStuff", &PlayerBody::deadStuff)
        .field("_scareType", &PlayerBody::_scareType);

// A kinematic, gravity-free joint on an animated hand bone.
engine::CharacterJoint* HandJoint(engine::Transform& root, engine::HumanBone bone) {
    // A skeleton without this bone gives no joint, and the null is stored as an empty handle.
    engine::Transform* hand = engine::findHumanBone(root, bone);
    if (!hand) return nullptr;
    auto* rb = Tamsel::CommonTamsel::SetComponent<engine::RigidBody>(hand->object());
    // Kinematic, so that the animation moves the hand and the weight of a dragged body cannot pull
    // it away.
    rb->setKinematic(true);
    rb->setUseGravity(false);
    auto* joint = Tamsel::CommonTamsel::SetComponent<engine::CharacterJoint>(hand->object());
    // A caught hand is pulled into this one rather than held where it was.
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setConnectedAnchor(engine::Vec3(0));
    return joint;
}

}  // namespace

PlayerBody::PlayerBody() {
    prefixName = "PlayerState";
}

// ---------------------------------------------------------------- editor

void PlayerBody::GetProperty() {
    using Tamsel::CommonTamsel::SetComponent;
    engine::SceneObject& self = object();
    pose = self.getComponentInChildren<PlayerPose>(true);
    playerBag = self.getComponentInChildren<PlayerBag>(true);
    body = BodyMesh::Find(self);
    motor = SetComponent<engine::CharacterMotor>(self);
    moveController = SetComponent<EasyCharacterMove>(self);
    // The motor brings its own capsule; it is the character's collider.
    myCollider = motor->capsule() ? motor->capsule() : SetComponent<engine::CapsuleCollider>(self);
    bodyIK = SetComponent<engine::FullBodyIk>(self);
    // The puppet is a sibling of the body rather than its child, so the search starts from the
    // parent.
    if (engine::Transform* parent = transform().parent()) {
        puppet = parent->object().getComponentInChildren<engine::Puppet>(true);
    }
    ani = getComponent<engine::Animator>();
    agent = getComponent<engine::NavAgent>();
    FindUi();

    moveController->Motor = motor;
    moveController->OrientationMethod = Tamsel::OrientationMethod::TowardsMovement;
    // speedNormal is copied here, and into the agent below, so it has to be set before this call.
    moveController->MaxStableMoveSpeed = speedNormal;

    // These joints sit on the animated skeleton, unlike leftHand and rightHand, which are bodies
    // of the ragdoll. A catcher's joints hold the other character's ragdoll hands.
    leftJoint = HandJoint(transform(), engine::HumanBone::LeftHand);
    rightJoint = HandJoint(transform(), engine::HumanBone::RightHand);

    if (isGhost && myCollider) myCollider->setEnabled(false);
    if (NPC) {
        if (engine::NavAgent* a = agent.get()) {
            a->speed = speedNormal;
            a->angularSpeed = rotationSpeed;
            a->radius = 0.2f;
            a->height = 1;
        }
    }
    BindPuppet();
}

// Called from both GetProperty and onStart, so it is written to be repeated: a built puppet is not
// built again, and hands already bound are kept. Without a puppet, or when the build fails, it
// leaves the references as they are.
void PlayerBody::BindPuppet() {
    engine::Puppet* p = puppet.get();
    if (!p) return;
    if (!p->isBuilt() && !p->build()) return;
    if (!leftHand) leftHand = p->muscleBody(engine::humanBoneName(engine::HumanBone::LeftHand));
    if (!rightHand) rightHand = p->muscleBody(engine::humanBoneName(engine::HumanBone::RightHand));
    if (engine::Muscle* hips = p->muscle(engine::humanBoneName(engine::HumanBone::Hips))) {
        if (engine::SceneObject* o = hips->object.get()) {
            auto* hit = Tamsel::CommonTamsel::SetComponent<BodyHit>(*o);
            // The hit component needs its owner so that a touch on the hips can be traced back to
            // this character. It is set before the two calls that follow.
            hit->myBody = this;
            hit->EditorCheck();
            hit->IgnoreOwnColliders();
        }
    }
}

// Leaves ui null when the scene has no "UI" object or that object carries no graph machine, so
// users of ui must test it.
void PlayerBody::FindUi() {
    engine::SceneObject* uiObject = SceneVariableObject(runtime(), "UI");
    ui = uiObject ? uiObject->getComponent<engine::graph::GraphMachine>() : nullptr;
}

// ---------------------------------------------------------------- life

void PlayerBody::onEnable() {
    // The motor switches its capsule on with itself; a ghost that is not steered yet must
    // not push the body it comes out of.
    if (isGhost && !motorShown_) {
        if (engine::CapsuleCollider* c = myCollider.get()) c->setEnabled(false);
    }
}

void PlayerBody::onStart() {
    // The puppet's bodies are made when it is built; the states expect them.
    BindPuppet();
    Machine::onStart();
    FindUi();
    // A ghost does not take the steering at start; MotorVisible(true) gives it to the ghost later.
    if (isGhost) return;
    if (!NPC) EasyCharacterController::Instance()->Character(moveController.get());
    if (NPC) {
        // An NPC that was given no agent gets nothing here and stays where it stands.
        if (engine::NavAgent* a = agent.get()) a->setEnabled(true);
    }
}

void PlayerBody::onUpdate() {
    Machine::onUpdate();
    // Held at zero, so a long frame cannot leave a negative remainder: 0.01 s left minus a frame
    // of 0.02 s gives 0. OpenProtect refills it, by default to 2 s.
    _protectTime = std::max(0.0f, _protectTime - time().deltaTime);
}

// ---------------------------------------------------------------- operations

void PlayerBody::Death(bool hide, bool trigger) {
    // Reports of a fall or a deadly touch can repeat; without this test each would ask for another
    // replacement player.
    if (CurrentState() == PlayerType::Dead) return;
    if (trigger && !NPC) {
        // The scene graph there births the replacement player.
        engine::graph::CustomEvent::trigger(SceneVariableObject(runtime(), "PlayerController"),
                                            "BornNewPlayer");
    }
    // The event above is sent first, so whatever it runs at once still finds this body in its
    // earlier state.
    CurrentState(PlayerType::Dead);
    if (hide) {
        // Hiding the parent takes the ragdoll away together with the body; a body without a parent
        // hides just itself.
        engine::Transform* parent = transform().parent();
        (parent ? parent->object() : object()).setActive(false);
    }
}

void PlayerBody::CatchBody(PlayerBody* target) {
    // A body can drag one target at a time and must be alive to begin. Since catchBody also keeps
    // a bashed body for a moment, a catch is refused during that time too.
    if (Catching || catchBody || CurrentState() != PlayerType::Alive) return;
    if (!target || target->CurrentState() != PlayerType::Dead) return;
    // Stored before the state changes, so that code run by the change can already find the target.
    catchBody = target;
    CurrentState(PlayerType::Catching);
    target->CurrentState(PlayerType::Dragging);
    // The routine starts last, when both bodies are in their new states.
    StartStateRoutine(PlayerType::Catching);
}

void PlayerBody::EnableMove(bool eb) {
    if (EasyCharacterMove* move = moveController.get()) {
        engine::CharacterMotor* m = move->Motor.get();
        // Falls back to a motor on the same object when the controller has no reference to one.
        if (!m) m = move->getComponent<engine::CharacterMotor>();
        if (m) m->setEnabled(eb);
        move->setEnabled(eb);
    }
    // Reset on switching on as well as off, so the animation does not keep the last reported speed
    // while no report comes in.
    if (engine::Animator* a = ani.get()) a->setFloat(Idle, 0);
}

// Switches everything that makes the character solid and steerable. When hiding, the steering is
// released before the parts go off; when showing, it is given after they are on, so the controller
// is not handed a character whose motor is still disabled. Unlike EnableMove, this also sets the
// capsule and changes who is steered.
void PlayerBody::MotorVisible(bool show) {
    // Recorded first because onEnable reads it to decide whether a ghost's capsule must stay off.
    motorShown_ = show;
    if (!show) EasyCharacterController::Instance()->Character(nullptr);
    if (engine::CharacterMotor* m = motor.get()) m->setEnabled(show);
    if (EasyCharacterMove* move = moveController.get()) move->setEnabled(show);
    if (engine::CapsuleCollider* c = myCollider.get()) c->setEnabled(show);
    if (show) EasyCharacterController::Instance()->Character(moveController.get());
}

void PlayerBody::ShowUI(bool show) {
    // UI is the list of markers; the graph machine is the separate field ui.
    Tamsel::TamselExtensions::SetActive(UI, show);
}

void PlayerBody::ThrowStuff() {
    while (!throwStuff.empty()) {
        engine::SceneObject* stuff = throwStuff.back().get();
        // Removed before it is handled, so the loop ends even when things have been destroyed, and
        // code called from ThrowOut does not meet this entry again.
        throwStuff.pop_back();
        if (!stuff) continue;
        stuff->transform().setParent(nullptr);
        // Undoes what holding did: the collider was off while the thing was in the hand.
        if (auto* c = stuff->getComponent<engine::Collider>()) c->setEnabled(true);
        // An existing rigid body is kept; one is added where there is none, so that physics can
        // take over the thing.
        if (!stuff->getComponent<engine::RigidBody>()) stuff->addComponent<engine::RigidBody>();
        // Told last, when the thing is already detached and has its collider and rigid body.
        // Things without this interface are simply dropped.
        if (auto* held = stuff->getComponent<IHoldStuff>()) held->ThrowOut();
    }
}

engine::RoutineHandle PlayerBody::StartStateRoutine(PlayerType state) {
    PlayerStateBase* s = StateOf(state);
    // A state with no object behind it yields an empty handle, and no slot is touched.
    if (!s) return {};
    engine::RoutineHandle& slot = stateRoutines_[static_cast<size_t>(state)];
    // Stopping the old routine first means that two calls with Catching leave one running. Slots
    // are separate per state, so routines of different states can run side by side.
    slot.stop();
    slot = engine::startRoutine(*this, s->StateRoutine());
    return slot;
}

void PlayerBody::NoStateRoutine() {
    // Stops the routine of the state the body is in at the time of the call. To end a state's
    // routine on leaving it, call this before the state changes.
    stateRoutines_[static_cast<size_t>(CurrentState())].stop();
}

void PlayerBody::AddV(float vSpeed) {
    // The value is a factor, not an amount to add: 0.5 halves the ragdoll's velocities.
    if (engine::Puppet* p = puppet.get()) p->scaleVelocities(vSpeed);
}

// ---------------------------------------------------------------- movement reports

void PlayerBody::OnAir(const engine::Vec3&) {
    if (transform().position().y >= kWorldBottom) return;
    // The test keeps the cue from sounding again for a body that is already dead, for which Death
    // does nothing.
    if (CurrentState() != PlayerType::Dead) GameFeel::Play(GameCue::Fall, transform().position());
    Death(true, true);
}

void PlayerBody::OnGroundSpeed(float ratio) {
    // The sign tells the animator about dragging: a ratio of 0.5 is passed as -0.5 while Catching
    // is set.
    if (engine::Animator* a = ani.get()) a->setFloat(Idle, Catching ? -ratio : ratio);
}

void PlayerBody::OnCharacterColliderHit(engine::Collider& other) {
    // The handlers below may destroy the collider, so it is tracked by a handle and tested again
    // before each further use.
    engine::Handle<engine::Collider> touched(&other);
    if (other.object().compareTag("Kill")) {
        if (CurrentState() != PlayerType::Dead)
            GameFeel::Play(GameCue::Spikes, transform().position() + engine::Vec3(0, 0.9f, 0));
        // Not hidden, unlike a fall out of the world: the dead body stays in the level, where it
        // can be caught and dragged.
        Death(false, true);
    }
    if (!touched) return;
    if (auto* hit = other.getComponent<IPlayerHit>()) hit->PlayerColliderHit(*this, other);
    if (!touched) return;
    if (PlayerStateBase* s = Current) s->ColliderHit(this, &other);
}

void PlayerBody::OnGroundHit(engine::Collider& hitCollider, const engine::Vec3&,
                             const engine::Vec3&, const engine::HitStabilityReport&) {
    engine::Handle<engine::Collider> ground(&hitCollider);
    if (PlayerStateBase* s = Current) s->OnGroundHit(hitCollider);
    // The state has had its turn by now and may have destroyed the ground or killed the character.
    // Hunters and dead bodies must not move the camera.
    if (!ground || NPC || CurrentState() == PlayerType::Dead) return;
    if (hitCollider.object().name() != "Floor") return;
    // The camera follows the floor piece that the player stands on.
    Tamsel::CameraFollowerCenter* rig = Tamsel::CameraFollowerCenter::instance.get();
    // Set just when the piece differs, so standing on the same floor does not assign the centre
    // again.
    if (rig && rig->Center() != &hitCollider.transform()) rig->Center(&hitCollider.transform());
}

// ---------------------------------------------------------------- ghost touch

void PlayerBody::onTriggerEnter(engine::Collider& other) {
    // The state machine sees the touch first and may destroy the collider, hence the handle and
    // the test before scaring.
    engine::Handle<engine::Collider> touched(&other);
    Machine::onTriggerEnter(other);
    if (touched && isGhost) ScareOnTouch(other);
}

void PlayerBody::ScareOnTouch(engine::Collider& other) {
    PlayerBody* target = nullptr;
    // IsPlayer has to come first, as it fills in target; a collider of no character stops the test
    // before target is read.
    if (!PlayerBodyEx::IsPlayer(other, target) || !target->NPC) return;
    const auto& immune = _scareType;
    // With the default list, a hunter that is already scared is left alone, so a second touch does
    // not restart its scare.
    if (std::find(immune.begin(), immune.end(), target->CurrentState()) != immune.end()) return;
    target->CurrentState(PlayerType::Scare);
}
