#include "toolkit/carry/queue_stuff_extensions.h"

#include "engine/core/runtime.h"
#include "toolkit/carry/queue_stuff_instance.h"

namespace Tamsel::QueueStuffExtensions {

void SetQueueStuffId(engine::SceneObject& mine, const glm::vec3& vec) {
    auto* instance = mine.getComponent<QueueStuffInstance>();
    if (!instance) instance = mine.addComponent<QueueStuffInstance>();
    instance->ID = vec;
}

std::optional<glm::vec3> GetQueueStuffId(const engine::SceneObject& mine) {
    if (const auto* instance = mine.getComponent<QueueStuffInstance>()) return instance->ID;
    return std::nullopt;
}

void ClearQueueStuffId(engine::SceneObject& mine) {
    // Immediate: a deferred removal would leave the old record readable for the rest of the
    // frame, and a record set again in that frame would vanish with it.
    if (auto* instance = mine.getComponent<QueueStuffInstance>()) {
        mine.runtime().destroyImmediate(instance);
    }
}

}  // namespace Tamsel::QueueStuffExtensions
