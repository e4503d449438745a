#pragma once
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace Tamsel {

// A hand cursor for screen recordings: an open hand follows the pointer, a pressing hand
// replaces it while the primary button is held.
class VideoHandCtr : public engine::Component {
  public:
    engine::Handle<engine::ui::Image> handsUp;
    engine::Handle<engine::ui::Image> handsDown;

    void onStart() override;
    void onUpdate() override;

  private:
    void ShowPressed(bool pressed);
};

}  // namespace Tamsel
