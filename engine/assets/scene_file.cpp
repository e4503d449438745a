/*
 * Builds a scene's objects from its prototype, inside a creation batch that closes on return.
 */
#include "engine/assets/scene_file.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

void SceneFile::populate(Scene& scene) const {
    Runtime::CreationBatch batch(scene.runtime());
    prototype_.build(scene, nullptr);
}

}  // namespace engine
