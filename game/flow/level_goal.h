#pragma once
#include <string>

#include "engine/core/component.h"

// What the player is asked to do in a level, one line for the screen. Sits on the root of a
// level file.
class LevelGoal : public engine::Component {
  public:
    std::string goal;
};
