#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

// What the scene's graphs ask about the level in play: where its player is born, how it is
// labelled, what it asks of the player and how its result reads. Sits beside the game
// manager.
class LevelPlay : public engine::Component {
  public:
    void onStart() override;

    // The world position of the first "BornPlace" under the map root (the origin when the
    // level has none, which is reported).
    engine::Vec3 BornPosition();
    // Writes "Level " and the level's number into the text on `label`.
    void ShowLabel(engine::SceneObject* label);
    // Writes the level's goal (its `LevelGoal`) into the text on `label`.
    void ShowGoal(engine::SceneObject* label);
    // Fills the win panel's "Card/Title", "Card/Body" and "NextButton/Label" texts: a cleared
    // level, or the ending when the level won was the last of the table.
    void ShowWin(engine::SceneObject* panel);
    // Whether the level in play is the last of the table (winning it clears the table).
    bool LastOfTable() const;

  private:
    int levelInPlay_ = -1;
    int tableSize_ = 0;
};
