#pragma once
#include <memory>
#include <string>

namespace engine {
class ObjectTemplate;
}

namespace Tamsel {

// One entry of the level list.
struct LevelItemPuzzle {
    std::string levelname;
    std::shared_ptr<const engine::ObjectTemplate> levelTemplate;
    int seed = 0;
};

// The scene's level builder (the game manager).
class ILevelBuild {
  public:
    virtual ~ILevelBuild() = default;
    virtual void BeforeBuild(const LevelItemPuzzle& /*level*/, bool /*editor*/) {}
    virtual void GameBuild(bool /*editor*/) {}
};

}  // namespace Tamsel
