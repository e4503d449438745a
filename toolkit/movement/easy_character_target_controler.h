#pragma once
#include "engine/core/handle.h"
#include "toolkit/movement/easy_character_move.h"

namespace Tamsel {

// Walks a character straight to a target on the ground plane, without player input.
class EasyCharacterTargetControler : public engine::Component {
  public:
    float closeDistance = 0.1f;
    engine::Handle<EasyCharacterMoveBase> characterMove;
    engine::Handle<engine::SceneObject> target;
    engine::Handle<engine::SceneObject> playerBody;  // kept for level data; unused

    EasyCharacterMoveBase* Character() const { return characterMove.get(); }
    void Character(EasyCharacterMoveBase* value);
    void onPhysicsStep() override;

  private:
    void send(const engine::Vec3& direction);
};

}  // namespace Tamsel
