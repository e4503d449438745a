#pragma once
#include "toolkit/ui/ui_timer_view.h"

namespace Tamsel {

// A countdown of whole seconds; in the last lastSecond seconds each new number pops up and
// fades away.
class UITimerCountView : public UITimerView {
  public:
    void UpdateContent() override;

    // Seconds left as shown: rounded to the nearest integer, halves to the even neighbour.
    static int RoundHalfEven(float seconds);
};

}  // namespace Tamsel
