#pragma once
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off control. Changing the value raises onValueChanged with the new value (not when
// it stays the same); a click flips it. Its mark graphic is shown while it is on.
class Toggle : public Selectable, public PointerClickReceiver {
  public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;

    void onCreate() override;
    void onDestroy() override;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEvent&) override;

  private:
    void set(bool on, bool notify);
    void showMark() const;

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine::ui
