#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace play {

// Showcase scenes that ./play --scene NAME runs in place of the game. A builder fills the
// runtime's fresh scene; modules register theirs with a static SceneBuilderRegistrar.
class SceneBuilders {
  public:
    using Builder = std::function<void(engine::Runtime&)>;
    static void add(std::string name, Builder builder);
    // Null when no builder has that name.
    static const Builder* find(const std::string& name);
    static std::vector<std::string> names();
};

struct SceneBuilderRegistrar {
    SceneBuilderRegistrar(std::string name, SceneBuilders::Builder builder) {
        SceneBuilders::add(std::move(name), std::move(builder));
    }
};

}  // namespace play
