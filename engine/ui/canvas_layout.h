#pragma once
#include "engine/core/runtime.h"

namespace engine::ui {

// Lays out every root canvas at the start of each frame and again before drawing, so that
// world positions read by game code follow the screen size and what the frame changed.
class CanvasLayout : public System {
  public:
    explicit CanvasLayout(Runtime& runtime);
    void layoutAll();

  private:
    Runtime& runtime_;
};

}  // namespace engine::ui
