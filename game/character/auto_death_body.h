#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

class PlayerBody;

// A body placed as a corpse: it dies shortly after the level begins.
class AutoDeathBody : public engine::Component {
  public:
    float waitDeathTime = 1;
    // The first body in the children when left empty.
    engine::Handle<PlayerBody> body;

    void onCreate() override;
    void onStart() override;

  private:
    engine::Routine TriggerDeath();
};
