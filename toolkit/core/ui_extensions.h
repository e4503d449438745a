#pragma once
#include "engine/tween/tween_system.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/text.h"

namespace Tamsel::CommonTamsel {
// Whether a UI element lies under the current pointer.
bool IsOverUi();
}  // namespace Tamsel::CommonTamsel

namespace Tamsel::TamselPluginsExtensions {
// The alpha of the text's colour to endValue; the text is the tween's target.
engine::TweenHandle DOFade(engine::ui::Text& text, float endValue, float duration);
}  // namespace Tamsel::TamselPluginsExtensions

namespace Tamsel::TweenAlphaExtensions {
// The group's opacity from where it is to end.
engine::TweenHandle DOFadeChange(engine::ui::OpacityGroup& group, float end, float duration);
}  // namespace Tamsel::TweenAlphaExtensions
