/*
 * Thin forwards to the engine's UI: a pointer test against the current event system, and fades for
 * text and opacity groups that hand back the engine's tween handle.
 */
#include "toolkit/core/ui_extensions.h"

#include "engine/ui/event_system.h"
#include "engine/ui/ui_tweens.h"

namespace Tamsel::CommonTamsel {

bool IsOverUi() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    // Without a current event system the pointer counts as not over UI.
    return es && es->isPointerOverGameObject();
}

}  // namespace Tamsel::CommonTamsel

namespace Tamsel::TamselPluginsExtensions {

engine::TweenHandle DOFade(engine::ui::Text& text, float endValue, float duration) {
    return engine::ui::fade(text, endValue, duration);
}

}  // namespace Tamsel::TamselPluginsExtensions

namespace Tamsel::TweenAlphaExtensions {

engine::TweenHandle DOFadeChange(engine::ui::OpacityGroup& group, float end, float duration) {
    return engine::ui::fade(group, end, duration);
}

}  // namespace Tamsel::TweenAlphaExtensions
