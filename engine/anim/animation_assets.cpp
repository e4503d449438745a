/*
 * Answers clip and controller requests from two maps keyed by path, and loads from file on a miss.
 */
#include "engine/anim/animation_assets.h"

#include "engine/anim/clip_file.h"
#include "engine/anim/controller_file.h"
#include "engine/core/log.h"

namespace engine {

std::shared_ptr<const AnimationClip> AnimationAssets::clip(const std::string& path,
                                                           std::vector<std::string>& errors) {
    // A hit adds nothing to errors, so a clip's load errors reach only the caller whose request
    // loaded it.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    ClipLoadResult r = loadAnimationClip(path);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    if (r.clip) clips_[path] = r.clip;
    return r.clip;
}

std::shared_ptr<const AnimatorController> AnimationAssets::controller(const std::string& path) {
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
    // The callback sends the controller's clip requests through clip(), so controllers naming the
    // same path share one clip.
    ControllerLoadResult r = loadAnimatorController(
        path,
        [this](const std::string& p, std::vector<std::string>& errors) { return clip(p, errors); });
    for (const auto& e : r.errors) Log::error("Animator controller: " + e);
    if (r.controller) controllers_[path] = r.controller;
    return r.controller;
}

}  // namespace engine
