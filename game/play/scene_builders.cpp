/*
 * Keeps a process-wide table from scene name to builder function. Registrars fill it during static
 * initialization, and later lookups read it by name.
 */
#include "game/play/scene_builders.h"

#include <map>

#include "engine/core/log.h"

namespace play {
namespace {
// A function-local static is built on first use, so registrars in other source files can run in
// whatever order.
std::map<std::string, SceneBuilders::Builder>& table() {
    static std::map<std::string, SceneBuilders::Builder> builders;
    return builders;
}
}  // namespace

void SceneBuilders::add(std::string name, Builder builder) {
    auto [it, added] = table().emplace(std::move(name), std::move(builder));
    // emplace keeps the builder already stored, so a second one under the same name is logged and
    // dropped.
    if (!added) engine::Log::error("scene builder \"" + it->first + "\" is registered twice");
}

const SceneBuilders::Builder* SceneBuilders::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> SceneBuilders::names() {
    std::vector<std::string> out;
    for (const auto& [name, builder] : table()) out.push_back(name);
    return out;
}

}  // namespace play
