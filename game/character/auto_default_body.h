#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

class PlayerBody;

// Plays an animator trigger on a placed body shortly after the level begins.
class AutoDefaultBody : public engine::Component {
  public:
    float waitTime = 0.4f;
    std::string aniName;
    // The first body in the children when left empty.
    engine::Handle<PlayerBody> body;

    void onCreate() override;
    void onStart() override;

  private:
    engine::Routine TriggerAni();
};
