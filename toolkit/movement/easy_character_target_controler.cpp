/*
 * Steers a character by feeding its controller a fresh input record on each physics step. The flat
 * offset to the target becomes a unit direction, or zero once close enough, and send stores its z
 * as forward and its x as right.
 */
#include "toolkit/movement/easy_character_target_controler.h"

#include "toolkit/flow/event_manager.h"

namespace Tamsel {

void EasyCharacterTargetControler::send(const engine::Vec3& d) {
    PlayerCharacterInputs in;
    in.MoveAxisForward = d.z;
    in.MoveAxisRight = d.x;
    if (EasyCharacterMoveBase* m = characterMove.get()) m->SetInputs(in);
}

void EasyCharacterTargetControler::onPhysicsStep() {
    EasyCharacterMoveBase* m = characterMove.get();
    engine::SceneObject* t = target.get();
    if (!m || !t) return;
    engine::Vec3 d = t->transform().position() - m->transform().position();
    d.y = 0;
    float len = glm::length(d);
    // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). The second test prevents a
    // division by zero when closeDistance is 0.
    send(len >= closeDistance && len > 0.00001f ? d / len : engine::Vec3(0));
}

void EasyCharacterTargetControler::Character(EasyCharacterMoveBase* value) {
    // Must come before the assignment: send goes through characterMove, which still names the old
    // character here and gets a last zero input.
    if (!value) send(engine::Vec3(0));
    characterMove = value;
    if (value) EventManager::CameraLookAt.raise(&value->transform());
}

}  // namespace Tamsel
