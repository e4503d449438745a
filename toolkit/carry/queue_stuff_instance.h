#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace Tamsel {

// Remembers the cell a carried item holds, as (row, layer, column).
class QueueStuffInstance : public engine::Component {
  public:
    glm::vec3 ID{0, 0, 0};
};

}  // namespace Tamsel
