#include "game/character/character_marks.h"

#include "engine/assets/registrar.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<CharacterMarks>("CharacterMarks")
                               .field("sight", &CharacterMarks::sight)
                               .field("alert", &CharacterMarks::alert)
                               .field("sign", &CharacterMarks::sign);

void Show(engine::Handle<engine::SceneObject>& mark, bool show) {
    if (engine::SceneObject* o = mark.get(); o && o->activeSelf() != show) o->setActive(show);
}
}  // namespace

void CharacterMarks::onStart() {
    if (engine::Transform* parent = transform().parent())
        body_ = parent->object().getComponent<PlayerBody>();
}

void CharacterMarks::onUpdate() {
    PlayerBody* body = body_.get();
    const PlayerType state = body ? body->CurrentState() : PlayerType::Dead;
    const bool alive =
        state != PlayerType::Dead && state != PlayerType::Scare && state != PlayerType::Dragging;
    Show(sight, alive);
    Show(sign, alive);
    Show(alert, alive && body->lookAt);
}
