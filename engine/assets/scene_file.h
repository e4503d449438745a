#pragma once
#include <string>

#include "engine/assets/prototype.h"

namespace engine {

class Scene;

// A scene as data: its root objects, compiled once and built afresh at every load.
class SceneFile {
  public:
    explicit SceneFile(std::string path) : path_(std::move(path)) { prototype_.file = path_; }

    const std::string& path() const { return path_; }
    // Creates the scene's objects; their components are all created when the enclosing
    // creation batch of the scene load closes.
    void populate(Scene& scene) const;

    Prototype& prototype() { return prototype_; }
    const Prototype& prototype() const { return prototype_; }

  private:
    std::string path_;
    Prototype prototype_;
};

}  // namespace engine
