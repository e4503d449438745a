#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class LookAtIk;
}

// Turns a character's head towards each newly born player. One inside a level template
// starts after the build has announced the player, so it keeps its editor target until the
// next announcement.
class LookAtTo : public engine::Component {
  public:
    engine::Handle<engine::LookAtIk> ik;

    void BornPlayer(engine::Transform* arg0);
    void onStart() override;
};
