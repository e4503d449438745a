#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/input/input_system.h"

namespace engine::ui {

// Presses the button on its object when a key goes down, so that a keyboard reaches the
// same screens as the pointer (Escape for the pause button, Return for the next one). One
// key press presses one button: a button shown by that press does not take it too.
class KeyShortcut : public Component {
  public:
    Key key = Key::Return;

    void onEnable() override;
    void onUpdate() override;

  private:
    int64_t enabledInFrame_ = -1;
};

}  // namespace engine::ui
