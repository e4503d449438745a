/*
 * Keeps one process-wide table from names to factories; create calls the factory it finds, and
 * adding a name again replaces the earlier factory.
 */
#include "engine/anim/state_behaviour.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& table() {
    // Built on first use, so a registration made during another file's static initialisation
    // already finds the table.
    static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

void StateBehaviourRegistry::add(std::string name, Factory factory) {
    table()[std::move(name)] = std::move(factory);
}

void StateBehaviourRegistry::remove(std::string_view name) {
    auto it = table().find(name);
    if (it != table().end()) table().erase(it);
}

bool StateBehaviourRegistry::has(std::string_view name) {
    return table().find(name) != table().end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::create(std::string_view name) {
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    return it->second();
}

}  // namespace engine
