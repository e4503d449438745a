/*
 * Stores the component's own object in its scene's graph variables at creation, under the name in
 * the registered field; an empty name is logged as an error and stores nothing.
 */
#include "game/flow/scene_object_variable.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/graph/scene_variables.h"

namespace {
const auto kRegistration = engine::Registrar<SceneObjectVariable>("SceneObjectVariable")
                               .field("variable", &SceneObjectVariable::variable);
}  // namespace

void SceneObjectVariable::onCreate() {
    if (variable.empty()) {
        engine::Log::error("SceneObjectVariable on \"" + object().name() + "\" names no variable");
        return;
    }
    engine::graph::SceneVariables::of(object().scene())
        .set(variable, engine::graph::Value(&object()));
}
