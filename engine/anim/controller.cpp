/*
 * Linear lookups that give the index of the first match, or -1 for none; clipLength() turns a miss
 * into 0, which a clip of zero length would also give.
 */
#include "engine/anim/controller.h"

namespace engine {

int AnimatorController::findParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::findClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

float AnimatorController::clipLength(std::string_view name) const {
    int i = findClip(name);
    return i < 0 ? 0.0f : clips[i]->length;
}

}  // namespace engine
