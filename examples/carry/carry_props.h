#pragma once
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "toolkit/carry/gold/gold_interfaces.h"
#include "toolkit/unlock/unlock_interfaces.h"

namespace Tamsel::showcase {

// The bag's counter: writes the number of pieces and reports it to the log.
class BagCounter : public engine::Component, public IBagCount {
  public:
    engine::Handle<engine::ui::Text> text;
    void BagCountChange(int total) override;
};

// A gate that an unlock area opens: it rises out of the way and says so.
class ShowcaseGate : public engine::Component, public IUnlockArea {
  public:
    int price = 10;
    bool opened = false;
    void Unlock(bool open) override;
    int NeedGold() override { return price; }
};

}  // namespace Tamsel::showcase
