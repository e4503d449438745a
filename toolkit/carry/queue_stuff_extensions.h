#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {
class SceneObject;
}

// The cell record of a carried item, kept in its QueueStuffInstance.
namespace Tamsel::QueueStuffExtensions {

// Sets the record, adding a QueueStuffInstance when the object has none.
void SetQueueStuffId(engine::SceneObject& mine, const glm::vec3& vec);
// The recorded cell, or no value when the object carries no record.
std::optional<glm::vec3> GetQueueStuffId(const engine::SceneObject& mine);
// Removes the record at once, so that a read or a new record right after sees it gone.
void ClearQueueStuffId(engine::SceneObject& mine);

}  // namespace Tamsel::QueueStuffExtensions
