#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Tamsel {

// A countdown shown as minutes and seconds ("02:05"), refreshed five times a second; in
// the last lastSecond seconds each change of the text pulses.
class UITimerView : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> text;
    float lastSecond = 10;
    bool timeStart = false;
    float timeTotal = 0;
    float timeLose = 0;      // seconds elapsed
    float timeHas = 0;       // seconds left
    float perSecond = 0.2f;  // seconds until the next refresh
    std::function<void()> EndCall;

    // Starts the countdown and asks the scene logic to show the timer ("Show" true). With
    // format the text shows the clock at once, without it the whole seconds of total.
    void SetUp(float total, std::function<void()> callback, bool format);
    // Stops, asks the scene logic to hide the timer ("Show" false) and calls EndCall.
    void TimeEnd();
    // The refresh.
    virtual void UpdateContent();

    void onUpdate() override;

  protected:
    engine::ui::Text* Display() const { return text.get(); }
    static constexpr float kRefresh = 0.2f;
};

}  // namespace Tamsel
