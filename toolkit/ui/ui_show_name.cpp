/*
 * Copies the name of the target's object into the label once, at start. A later rename isn't
 * followed, and the label keeps its text if either handle is empty.
 */
#include "toolkit/ui/ui_show_name.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
const auto kShowName = engine::Registrar<UIShowName>("UIShowName")
                           .field("nameText", &UIShowName::nameText)
                           .field("target", &UIShowName::target);
}  // namespace

void UIShowName::onStart() {
    engine::ui::Text* text = nameText.get();
    engine::Transform* t = target.get();
    if (text && t) text->text = t->object().name();
}

}  // namespace Tamsel
