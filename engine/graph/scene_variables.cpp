/*
 * Finds or creates the SceneVariables component that serves a scene, and reads values from it by
 * name.
 */
#include "engine/graph/scene_variables.h"

#include "engine/core/runtime.h"

namespace engine::graph {

SceneVariables& SceneVariables::of(Scene& scene) {
    // Graphs and game code ask often; the last answer is usually the right one.
    static Handle<SceneVariables> last;
    // The cached answer holds for one scene at a time. Asking for another scene, or after the
    // component is gone, falls through to the search, which replaces it.
    if (SceneVariables* v = last.get();
        v && &v->object().scene() == &scene && !v->object().isDestroyed()) {
        return *v;
    }
    for (const auto& o : scene.objects()) {
        if (!o || o->isDestroyed()) continue;
        if (auto* v = o->getComponent<SceneVariables>()) {
            last = v;
            return *v;
        }
    }
    auto* v = scene.createObject("Scene Variables")->addComponent<SceneVariables>();
    last = v;
    return *v;
}

SceneVariables& SceneVariables::active(Runtime& runtime) {
    return of(runtime.activeScene());
}

Value SceneVariables::get(std::string_view name) const {
    auto it = values_.find(name);
    // Returns a copy, so changing the result leaves the stored value alone.
    return it == values_.end() ? Value() : it->second;
}

}  // namespace engine::graph
