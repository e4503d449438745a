#pragma once
#include <memory>
#include <string>

#include "engine/assets/prototype.h"
#include "engine/core/math.h"

namespace engine {

class Runtime;
class Scene;
class Transform;

// An object template (a prefab): a tree of objects with components, loaded once from a
// JSON file by the asset database and copied into scenes on demand.
//
// An instance's root is named after the template, followed by the asset database's
// instance suffix (empty by default), and carries the template's name as its template
// name, which is what pools key their queues by.
class ObjectTemplate {
  public:
    ObjectTemplate(std::string name, std::string path);

    // The root object's "name" in the file, else the file's name without its extension.
    const std::string& name() const { return name_; }
    // Asset path it was loaded from (a label for templates made from text).
    const std::string& path() const { return path_; }
    size_t objectCount() const { return prototype_.nodes.size(); }

    // A new instance under `parent` (at the scene root when none) with the root's local pose
    // from the template. All components are created together when the instance is complete,
    // before this returns (or when an enclosing creation batch closes).
    SceneObject* instantiate(Runtime& runtime, Transform* parent = nullptr) const;
    // The same, with the root placed at a world position and rotation.
    SceneObject* instantiate(Runtime& runtime, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr) const;

    // The instance without suffix and without a batch of its own: for files that contain
    // instances of this template. Call inside a creation batch.
    SceneObject* build(Scene& scene, Transform* parent) const;

    // The compiled objects; filled once by the asset database.
    Prototype& prototype() { return prototype_; }
    const Prototype& prototype() const { return prototype_; }
    void setName(std::string name) { name_ = std::move(name); }

  private:
    std::string name_;
    std::string path_;
    Prototype prototype_;
};

}  // namespace engine
