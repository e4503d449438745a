#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/math.h"

namespace engine {

class ObjectTemplate;
class Scene;

// A component as a file describes it: its type and its prepared field values.
struct PrototypeComponent {
    const TypeInfo* type = nullptr;
    ErasedSetter fields;  // empty when the file sets none
    std::optional<bool> enabled;
};

// One object of a file. Unset values take the engine's defaults for a new object, or, on an
// instance of a nested template, keep what that template says.
struct PrototypeNode {
    int parent = -1;  // index of the parent node; -1 for a root
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    // Set when the node is an instance of another template; its components then override
    // the fields of that template's root components of the same type, or are added.
    std::shared_ptr<const ObjectTemplate> nested;
    std::vector<PrototypeComponent> components;

    std::string displayName() const;
};

// The compiled form of a template or scene file: objects in file order (parents before
// children) with their components, ready to be copied into a scene any number of times.
class Prototype {
  public:
    std::string file;
    std::vector<PrototypeNode> nodes;

    // Makes the objects of every node, roots under `parent` (or at the scene root), adds the
    // components and writes their fields, references bound into this copy. Call it inside
    // a creation batch so that creation hooks see every field and every sibling. Returns the
    // objects by node.
    std::vector<SceneObject*> build(Scene& scene, Transform* parent) const;

  private:
    // Binding failures depend only on the file, so each is reported once, not per copy.
    void reportOnce(const std::string& path, std::string_view reason) const;
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine
