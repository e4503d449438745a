#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerBody;

// The signs a computer-driven character wears so that a newcomer reads it at a glance: what it
// is (a hunter's sight on the floor, a guard's mark on its back where it can be bashed) and,
// for a hunter, an alert mark once it has seen the player. Grown under the character's body
// from its rig's marks template; everything is hidden once the character is dead or scared.
class CharacterMarks : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> sight;
    engine::Handle<engine::SceneObject> alert;
    engine::Handle<engine::SceneObject> sign;

    void onStart() override;
    void onUpdate() override;

  private:
    enum class Shown { Unset, None, Calm, Alerted };
    engine::Handle<PlayerBody> body_;
    Shown shown_ = Shown::Unset;
};
