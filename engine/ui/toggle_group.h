#pragma once
#include <vector>

#include "engine/core/component.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on. Unless allowSwitchOff is set, the pointer cannot
// turn off the one that is on.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> activeToggles() const;
    bool anyTogglesOn() const { return !activeToggles().empty(); }
    // Turns every toggle off (notifying), whatever allowSwitchOff says.
    void setAllTogglesOff();

  private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    // A member turned on: the others turn off.
    void turnedOn(Toggle& t);

    std::vector<Handle<Toggle>> members_;
};

}  // namespace engine::ui
