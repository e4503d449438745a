#pragma once
#include "engine/core/component.h"

// Stops the game's time while the pause menu is up: listens to `GamePause` (raised by the
// menu's graph) and sets the time scale to 0 or back to 1. Time runs again when the scene
// goes (a restart from the menu), so a reloaded level never starts frozen.
class GamePause : public engine::Component {
  public:
    bool paused() const { return paused_; }

    void onCreate() override;
    void onDestroy() override;
    void SetPaused(bool paused);

  private:
    bool paused_ = false;
};
