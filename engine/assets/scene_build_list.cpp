/*
 * Reads a JSON build list into the runtime's list of scenes and installs the callback that fills a
 * scene from its file. The runtime is handed new data only once at least one usable path is found,
 * so a failed read leaves its build list and loader as they were.
 */
#include "engine/assets/scene_build_list.h"

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/scene_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void installSceneLoader(Runtime& runtime) {
    // The callback holds the runtime by reference, so it must not be called after the runtime is
    // gone. A scene file that fails to load leaves the scene unpopulated.
    runtime.setSceneLoader([&runtime](Scene& scene, const std::string& path) {
        if (auto file = runtime.system<Assets>().loadScene(path)) file->populate(scene);
    });
}

bool installSceneBuildList(Runtime& runtime, std::string_view buildListPath) {
    Assets& assets = runtime.system<Assets>();
    std::string file = Assets::normalizePath(buildListPath);
    std::optional<Json> doc = assets.readJson(buildListPath);
    if (!doc) return false;

    ReadContext ctx(file, &assets);
    std::vector<SceneEntry> entries;
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        ctx.error("expected {\"scenes\": [\"scenes/<name>.json\", ...]}");
        return false;
    }
    ReadContext::Scope scenes(ctx, "scenes");
    const Json& list = (*doc)["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope element(ctx, i);
        std::string path =
            list[i].is_string() ? Assets::normalizePath(list[i].get<std::string>()) : std::string();
        if (path.empty()) {
            ctx.error("expected the path of a scene file under the asset folder");
            continue;
        }
        // The scene is named by the file stem: "scenes/main.json" becomes "main". Files with the
        // same stem in different folders therefore get the same name.
        entries.push_back({std::filesystem::path(path).stem().string(), path, nullptr});
    }
    if (entries.empty()) {
        ctx.error("the build list names no scene");
        return false;
    }
    runtime.setBuildList(std::move(entries));
    installSceneLoader(runtime);
    return true;
}

}  // namespace engine
