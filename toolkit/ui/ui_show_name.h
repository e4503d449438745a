#pragma once
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Tamsel {

// A label showing the name of a target's object.
class UIShowName : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<engine::Transform> target;

    void onStart() override;
};

}  // namespace Tamsel
