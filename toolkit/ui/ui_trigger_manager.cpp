/*
 * Turns a show or hide request into an event on this object, with the UI's name as its argument.
 * Hide goes through Show, so both event names are chosen in one place.
 */
#include "toolkit/ui/ui_trigger_manager.h"

#include "engine/assets/registrar.h"
#include "engine/graph/custom_event.h"

namespace Tamsel {

namespace {
const auto kTriggerManager = engine::Registrar<UITriggerManager>("UITriggerManager");
}  // namespace

void UITriggerManager::Show(const std::string& uiName, bool show) {
    engine::graph::CustomEvent::trigger(&object(), show ? "ShowUI" : "HideUI", uiName);
}

}  // namespace Tamsel
