#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// Shows one of its object's children, picked at random at start-up.
class RandomActiveChild : public engine::Component {
  public:
    void onStart() override;
};

}  // namespace Tamsel
