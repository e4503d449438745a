/*
 * Checks files one after another in a single runtime. Each name is turned into an asset path,
 * loaded by the loader its folder or ending selects, and the error lines logged meanwhile become
 * its result. A file outside the asset folder gets the reason as its only error and is not loaded.
 */
#include "game/play/file_check.h"

#include <filesystem>
#include <memory>

#include "engine/anim/animation_assets.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/scene_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/graph/graph.h"
#include "game/play/verification.h"

namespace play {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The asset path of a file given on the command line; empty (with the reason) when it lies
// outside the asset folder.
std::string assetPath(const std::string& file, const std::filesystem::path& root,
                      std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A name that does not exist on disk as given is taken for an asset path already.
    if (!fs::exists(file, ec)) return engine::Assets::normalizePath(file);
    const fs::path full = fs::weakly_canonical(fs::absolute(file), ec);
    const fs::path rel = full.lexically_relative(fs::weakly_canonical(root, ec));
    if (rel.empty() || *rel.begin() == "..") {
        reason = file + ": the file is outside the asset folder " + root.string();
        return {};
    }
    return rel.generic_string();
}

// Loads one file; whatever it logs as an error is what is wrong with it.
bool load(engine::Runtime& rt, const std::string& path) {
    engine::Assets& assets = rt.system<engine::Assets>();
    // rfind from position 0 can match only at the start, so this is a prefix test. It comes first:
    // anything under scenes/ is loaded as a scene, whatever its ending.
    if (path.rfind("scenes/", 0) == 0) return assets.loadScene(path) != nullptr;
    if (endsWith(path, ".graph.json")) return assets.load<engine::graph::Graph>(path) != nullptr;
    if (endsWith(path, ".controller.json")) {
        return rt.system<engine::AnimationAssets>().controller((assets.root() / path).string()) !=
               nullptr;
    }
    auto t = assets.loadTemplate(path);
    if (!t) return false;
    // The object is made only for the errors this logs, and destroyed at once so that it does not
    // linger while later files are checked.
    if (engine::SceneObject* o = t->instantiate(rt)) rt.destroyImmediate(o);
    return true;
}

}  // namespace

std::vector<FileCheck> CheckFiles(const std::vector<std::string>& files) {
    // A runtime of its own, on scratch settings: instantiating never touches the player's data.
    ScratchFiles scratch;
    // Declared after the scratch files and so destroyed before them, while its settings path is
    // still there.
    engine::Runtime rt;
    rt.setSettingsStore(std::make_shared<engine::SettingsStore>(scratch.settings));
    std::vector<FileCheck> out;
    for (const std::string& file : files) {
        FileCheck check{file, {}};
        std::string reason;
        const std::string path = assetPath(file, rt.system<engine::Assets>().root(), reason);
        if (path.empty()) {
            check.errors.push_back(reason);
            out.push_back(std::move(check));
            continue;
        }
        // A new capture for each file keeps one file's errors out of another's result.
        engine::ScopedLogCapture capture;
        // Starts from empty assets, so a file already loaded as part of an earlier one is read
        // again and logs its errors under its own name.
        rt.system<engine::Assets>().clear();
        const bool loaded = load(rt, path);
        for (const auto& line : capture->lines()) {
            // Errors count even when the load succeeded, as with a template that loads but names a
            // missing component.
            if (line.level == engine::LogLevel::Error) check.errors.push_back(line.text);
        }
        // An empty list means the file is sound, so a load that failed without logging needs a
        // line of its own.
        if (!loaded && check.errors.empty()) check.errors.push_back(path + ": cannot be loaded");
        out.push_back(std::move(check));
    }
    return out;
}

}  // namespace play
