#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Behaviour attached to an animator state in the controller file. Every animator gets its
// own instances; the animator calls them from its update in the animation phase.
class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    // Fields as written under "fields" in the controller file. Throwing a json error reports
    // the behaviour as misconfigured and drops it.
    virtual void configure(const nlohmann::json& /*fields*/) {}
    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

// Behaviour types by the name controller files use. Higher layers register their classes at
// start-up; the engine knows none of them.
class StateBehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    static void add(std::string name, Factory factory);
    static void remove(std::string_view name);
    static bool has(std::string_view name);
    // Null when the name is unknown.
    static std::unique_ptr<StateBehaviour> create(std::string_view name);

    template <class T>
    static void add(std::string name) {
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
};

}  // namespace engine
