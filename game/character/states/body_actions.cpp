/*
 * Helpers through which the character states change a body's speed and hands, the camera centre,
 * the user-interface graph and animator events. They act at once, except that ClearCatchBodyAfter
 * defers its work and ListenToAnimatorStates leaves handlers behind. A missing movement
 * controller, graph or camera rig is skipped without an error.
 */
#include "game/character/states/body_actions.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/graph/custom_event.h"
#include "engine/graph/graph_machine.h"
#include "engine/physics/collider.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/state/animator_state_listener.h"

namespace BodyActions {

void SetTopSpeed(PlayerBody& body, float speed) {
    body.speed = speed;
    if (EasyCharacterMove* move = body.moveController.get()) move->MaxStableMoveSpeed = speed;
}

void SendCatching(const PlayerBody& body, bool catching) {
    engine::graph::GraphMachine* machine = body.ui.get();
    if (!machine) return;
    engine::graph::CustomEvent::trigger(&machine->object(), "Catching", catching);
}

void AimHands(engine::FullBodyIk& ik, engine::Transform* left, engine::Transform* right) {
    ik.leftHand().setTarget(left);
    ik.rightHand().setTarget(right);
}

void SetHandWeights(engine::FullBodyIk& ik, float weight) {
    ik.leftHand().positionWeight = weight;
    ik.rightHand().positionWeight = weight;
}

void FollowFloor(engine::Collider& hitCollider) {
    // Matches the exact object name, so other ground leaves the rig where it was; the comparison
    // below avoids setting the same centre again on repeated hits.
    if (hitCollider.object().name() != "Floor") return;
    Tamsel::CameraFollowerCenter* rig = Tamsel::CameraFollowerCenter::instance.get();
    if (rig && rig->Center() != &hitCollider.transform()) rig->Center(&hitCollider.transform());
}

Tamsel::EasyCharacterMoveBase* SteeredCharacter() {
    return EasyCharacterController::Instance()->Character();
}

void ClearCatchBodyAfter(PlayerBody& body, float seconds) {
    // The handle lets the delayed call find out that the body was destroyed during the wait, which
    // a captured reference could not.
    engine::Handle<PlayerBody> holder(&body);
    Tamsel::CommonTamsel::Invoke(seconds, [holder] {
        if (PlayerBody* b = holder.get()) b->catchBody = nullptr;
    });
}

void ListenToAnimatorStates(engine::Animator& animator, const engine::Component& owner,
                            const StateHandler& onEnter, const StateHandler& onExit) {
    for (auto* listener : animator.getBehaviours<Tamsel::SingleAnimatorStateListener>()) {
        // Calling an empty std::function throws std::bad_function_call, so an empty handler must
        // not reach the event.
        if (onEnter) listener->OnStateEnterEvent.add(onEnter, &owner);
        if (onExit) listener->OnStateExitEvent.add(onExit, &owner);
    }
}

}  // namespace BodyActions
