/*
 * Each update reduces the parent body's state to one Shown value and touches the marks only when
 * that value changes. The body is looked up once, at start.
 */
#include "game/character/character_marks.h"

#include "engine/assets/registrar.h"
#include "game/character/player_body.h"

namespace {
const auto kRegistration = engine::Registrar<CharacterMarks>("CharacterMarks")
                               .field("sight", &CharacterMarks::sight)
                               .field("alert", &CharacterMarks::alert)
                               .field("sign", &CharacterMarks::sign);

void Show(engine::Handle<engine::SceneObject>& mark, bool show) {
    // An empty mark is skipped, so a character may lack some of the three.
    if (engine::SceneObject* o = mark.get(); o && o->activeSelf() != show) o->setActive(show);
}
}  // namespace

void CharacterMarks::onStart() {
    if (engine::Transform* parent = transform().parent())
        body_ = parent->object().getComponent<PlayerBody>();
}

void CharacterMarks::onUpdate() {
    PlayerBody* body = body_.get();
    // A missing body counts as dead, which hides the marks and also keeps the lookAt test below
    // from reaching a null body.
    const PlayerType state = body ? body->CurrentState() : PlayerType::Dead;
    const bool alive =
        state != PlayerType::Dead && state != PlayerType::Scare && state != PlayerType::Dragging;
    const Shown now = !alive ? Shown::None : body->lookAt ? Shown::Alerted : Shown::Calm;
    // Only this component shows and hides the marks: while what they say stays the same,
    // there is nothing to look up.
    if (now == shown_) return;
    // Unset matches no computed value, so the first update sets every mark.
    shown_ = now;
    Show(sight, alive);
    Show(sign, alive);
    Show(alert, now == Shown::Alerted);
}
