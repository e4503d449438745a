#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/controller.h"
#include "engine/core/runtime.h"

namespace engine {

// Loads controllers and clips once per path and shares them between animators. Errors are
// written to the log with file and JSON path; a file that cannot be used at all yields null
// and is tried again on the next request.
class AnimationAssets : public System {
  public:
    explicit AnimationAssets(Runtime&) {}

    std::shared_ptr<const AnimatorController> controller(const std::string& path);
    std::shared_ptr<const AnimationClip> clip(const std::string& path,
                                              std::vector<std::string>& errors);

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace engine
