#pragma once
#include "engine/core/handle.h"
#include "toolkit/core/singleton.h"
#include "toolkit/flow/level_build.h"

// The scene's level builder and the game's reactions to the flow events: an attempt starts,
// ends in a win or a failure, the next level, a skipped level.
class GameManager : public Tamsel::Singleton<GameManager>, public Tamsel::ILevelBuild {
  public:
    // Advance by reloading the scene rather than rebuilding under the map root.
    bool reloadScene = true;
    // Where level templates are instantiated.
    engine::Handle<engine::Transform> map;
    // Receives the custom event "GameEnd".
    engine::Handle<engine::SceneObject> UiMap;

    // The active scene's "GameType" variable: a level is in play.
    bool GameType() const;

    void BeforeBuild(const Tamsel::LevelItemPuzzle& level, bool editor) override;
    void GameBuild(bool) override {}
    void GameStart();
    void GameEnd(bool win);
    void GameNext();
    void LevelUp();

    // Editor check: takes the scene objects "Map" and "UIMapNew" for empty references.
    void EditorCheck();

    void onStart() override;

  private:
    void GameTypeChange(bool ready);

    // GameEnd has run since the last build: a level is won or lost once.
    bool ended_ = false;
};
