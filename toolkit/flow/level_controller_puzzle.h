#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "toolkit/core/seeded_random.h"
#include "toolkit/flow/level_build.h"

namespace Tamsel {

// The level list, the saved progress ("levelIndex", "Clearance"), the reshuffle once the
// whole list has been cleared, and the build request to the scene's ILevelBuild.
class LevelControllerPuzzle : public engine::Component {
  public:
    static inline engine::Handle<LevelControllerPuzzle> instance;

    bool debugOpen = false;
    bool deleteAll = true;
    bool loopLevel = true;
    bool passLevelOne = true;
    bool remixLevel = true;
    bool Clearance = false;
    std::vector<int> OutLevelWhenClearance;
    bool fullFps = false;
    engine::Handle<engine::SceneObject> gameCtrl;
    int levelIndex = 0;
    std::vector<LevelItemPuzzle> levelList;
    SeededRandom Rand{1319};

    void onCreate() override;
    void onStart() override;

    void BuildLevel() { Build(false); }
    void BuildLevelEditor() { Build(true); }
    int LevelUp();

    // Editor commands.
    void GetLevel(
        const std::vector<std::pair<std::string, std::shared_ptr<const engine::ObjectTemplate>>>&
            templates);
    void AddEmptyLevel();

    // The entry being played, or nothing for an empty list.
    const LevelItemPuzzle* CurrentLevel() const;

  private:
    void Build(bool editor);
    void ReloadLevels();
    void DropOutLevels();
    void ClampLevelIndex();
};

}  // namespace Tamsel
