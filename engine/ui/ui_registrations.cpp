// UI elements as scene files write them.
#include "engine/assets/registrar.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

const EnumRegistrar<RenderMode> kRenderMode("RenderMode",
                                            {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                             {"WorldSpace", RenderMode::WorldSpace}});
const auto kCanvas = Registrar<Canvas>("Canvas")
                         .field("renderMode", &Canvas::renderMode)
                         .field("sortingOrder", &Canvas::sortingOrder);
const auto kScaler = Registrar<CanvasScaler>("CanvasScaler")
                         .field("referenceResolution", &CanvasScaler::referenceResolution)
                         .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
const auto kRect = Registrar<Rect>("Rect")
                       .field("anchorMin", &Rect::anchorMin)
                       .field("anchorMax", &Rect::anchorMax)
                       .field("pivot", &Rect::pivot)
                       .field("sizeDelta", &Rect::sizeDelta);
const auto kText =
    Registrar<Text>("Text").field("text", &Text::text).field("fontSize", &Text::fontSize);
const auto kButton = Registrar<Button>("Button").field("isDefault", &Button::isDefault);
// A scene takes pointer and key input into its UI through one of these.
const auto kEventSystem = Registrar<EventSystem>("EventSystem");

}  // namespace
}  // namespace engine::ui
