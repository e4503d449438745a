#pragma once
#include <string>

#include "engine/core/component.h"

// Puts its object into a variable of its scene when created ("UI", "PlayerController"), so
// that every component finds it by the variable from its start on.
class SceneObjectVariable : public engine::Component {
  public:
    std::string variable;

    void onCreate() override;
};
