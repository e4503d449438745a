#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Tamsel {

class StateBase;

// State classes by full class name ("PlayerStateAlive", "Tamsel.GoldItemTypeGround"). The
// toolkit and the game register into separate tables; binding looks in the toolkit's first
// and lets the game's shadow it.
class StateRegistry {
  public:
    using Factory = std::function<std::unique_ptr<StateBase>()>;

    static StateRegistry& toolkit();
    static StateRegistry& game();

    void add(const std::string& fullName, Factory factory) {
        factories_[fullName] = std::move(factory);
    }
    const Factory* find(const std::string& fullName) const {
        auto it = factories_.find(fullName);
        return it == factories_.end() ? nullptr : &it->second;
    }
    void remove(const std::string& fullName) { factories_.erase(fullName); }

  private:
    std::map<std::string, Factory> factories_;
};

template <class T>
struct StateRegistrar {
    StateRegistrar(StateRegistry& registry, const std::string& fullName) {
        registry.add(fullName, [] { return std::make_unique<T>(); });
    }
};

}  // namespace Tamsel

#define TAMSEL_STATE_CONCAT2(a, b) a##b
#define TAMSEL_STATE_CONCAT(a, b) TAMSEL_STATE_CONCAT2(a, b)
// One line beside a state class binds it by its full name.
#define TAMSEL_REGISTER_TOOLKIT_STATE(Class, FullName)                                        \
    static const ::Tamsel::StateRegistrar<Class> TAMSEL_STATE_CONCAT(tamselState_, __LINE__)( \
        ::Tamsel::StateRegistry::toolkit(), FullName)
#define TAMSEL_REGISTER_GAME_STATE(Class)                                                     \
    static const ::Tamsel::StateRegistrar<Class> TAMSEL_STATE_CONCAT(tamselState_, __LINE__)( \
        ::Tamsel::StateRegistry::game(), #Class)
