/*
 * Looks a name up in the active scene's graph variables on each call.
 */
#include "game/flow/scene_variable_objects.h"

#include "engine/graph/scene_variables.h"

engine::SceneObject* SceneVariableObject(engine::Runtime& runtime, std::string_view name) {
    return engine::graph::SceneVariables::active(runtime).get(name).object();
}
