#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

// What the scene's graphs ask about the level in play: where its player is born and how
// it is labelled. Sits beside the game manager.
class LevelPlay : public engine::Component {
  public:
    // The world position of the first "BornPlace" under the map root (the origin when the
    // level has none, which is reported).
    engine::Vec3 BornPosition();
    // Writes "Level " and the level's number into the text on `label`.
    void ShowLabel(engine::SceneObject* label);
};
