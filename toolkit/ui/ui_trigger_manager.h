#pragma once
#include <string>

#include "toolkit/core/singleton.h"

namespace Tamsel {

// Asks the scene's graph to show or hide a named piece of UI ("ShowUI" / "HideUI" with the
// name, sent to this object).
class UITriggerManager : public Singleton<UITriggerManager> {
  public:
    void Show(const std::string& uiName, bool show = true);
    void Hide(const std::string& uiName) { Show(uiName, false); }
};

}  // namespace Tamsel
