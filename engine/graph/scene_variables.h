#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/graph/value_traits.h"

namespace engine {
class Scene;
class Runtime;
}  // namespace engine

namespace engine::graph {

// The named values of one scene ("UI", "PlayerController", "GameType"), shared by its graphs
// and its code. They live on an object of the scene, so they go with it when another scene
// loads.
class SceneVariables : public Component {
  public:
    // The scene's variables, made on an object named "Scene Variables" when it has none.
    static SceneVariables& of(Scene& scene);
    static SceneVariables& active(Runtime& runtime);

    void set(const std::string& name, Value value) { values_[name] = std::move(value); }
    bool isDefined(std::string_view name) const { return values_.find(name) != values_.end(); }
    // Nothing when it is not defined.
    Value get(std::string_view name) const;
    // As a T; T's default when it is not defined or holds another type.
    template <class T>
    T get(std::string_view name) const {
        auto t = ValueTraitsOf<T>::from(get(name));
        return t ? *t : T{};
    }
    const std::map<std::string, Value, std::less<>>& all() const { return values_; }

  private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine::graph
