// UI elements and controls as scene files write them.
#include "engine/assets/registrar.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {
namespace {

// Each pair ties a spelling in scene files to an enum value, so changing a string here breaks the
// scenes that use it.
const EnumRegistrar<RenderMode> kRenderMode("RenderMode",
                                            {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                             {"WorldSpace", RenderMode::WorldSpace}});
const EnumRegistrar<ScaleMode> kScaleMode("ScaleMode",
                                          {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                           {"ScaleWithScreenSize",
                                            ScaleMode::ScaleWithScreenSize}});
// The vertical place comes first in each name, then the horizontal one. Text's alignment field
// below takes these nine.
const EnumRegistrar<TextAlignment> kAlignment("TextAlignment",
                                              {{"UpperLeft", TextAlignment::UpperLeft},
                                               {"UpperCenter", TextAlignment::UpperCenter},
                                               {"UpperRight", TextAlignment::UpperRight},
                                               {"MiddleLeft", TextAlignment::MiddleLeft},
                                               {"MiddleCenter", TextAlignment::MiddleCenter},
                                               {"MiddleRight", TextAlignment::MiddleRight},
                                               {"LowerLeft", TextAlignment::LowerLeft},
                                               {"LowerCenter", TextAlignment::LowerCenter},
                                               {"LowerRight", TextAlignment::LowerRight}});
const EnumRegistrar<ImageType> kImageType("ImageType", {{"Simple", ImageType::Simple},
                                                        {"Sliced", ImageType::Sliced}});

// The state colours of a control, as an object of the four colours; missing ones keep their
// defaults.
bool readColorBlock(const Json& j, ColorBlock& out, ReadContext& ctx) {
    // Anything but an object is reported and refused, with out left as it was.
    if (!j.is_object()) {
        ctx.error("expected an object of state colours");
        return false;
    }
    // Pointers to members let one loop read all the colours; another state colour needs only a row
    // here.
    const std::pair<const char*, Color ColorBlock::*> keys[] = {
        {"normalColor", &ColorBlock::normalColor},
        {"highlightedColor", &ColorBlock::highlightedColor},
        {"pressedColor", &ColorBlock::pressedColor},
        {"disabledColor", &ColorBlock::disabledColor}};
    for (const auto& [key, member] : keys) {
        // An absent key leaves that colour as it came in, so an object holding just pressedColor
        // changes one of the four. Keys outside the table are passed over without a message.
        if (!j.contains(key)) continue;
        // Stops at the first colour that cannot be read, keeping what was already written. With a
        // bad pressedColor, normalColor and highlightedColor may have changed while disabledColor
        // was not looked at.
        if (!codec_detail::readVec4(j.at(key), out.*member, ctx)) return false;
    }
    // An empty object ends here too and counts as read, with every colour unchanged.
    return true;
}

// Fields every graphic and every control shares, listed once.
template <class T>
Registrar<T> graphicFields(Registrar<T> r) {
    // Both members belong to Graphic, so T has to derive from it. The registrar is passed in and
    // returned by value, which lets a type's own field list be wrapped in this call.
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    return r;
}
template <class T>
Registrar<T> selectableFields(Registrar<T> r) {
    // colors brings its own reader, readColorBlock, because it is a nested object in the scene
    // file. T has to derive from Selectable.
    r.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors, readColorBlock);
    return r;
}

// Objects in one file are initialised from top to bottom, so the enum names above are set up
// before the types whose fields use them. Keep that order when adding an enum.
const auto kCanvas = Registrar<Canvas>("Canvas")
                         .field("renderMode", &Canvas::renderMode)
                         .field("sortingOrder", &Canvas::sortingOrder);
// uiScaleMode takes one of the ScaleMode names above. Nothing here ties the other three fields to
// the chosen mode.
const auto kScaler = Registrar<CanvasScaler>("CanvasScaler")
                         .field("uiScaleMode", &CanvasScaler::uiScaleMode)
                         .field("scaleFactor", &CanvasScaler::scaleFactor)
                         .field("referenceResolution", &CanvasScaler::referenceResolution)
                         .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
const auto kRect = Registrar<Rect>("Rect")
                       .field("anchorMin", &Rect::anchorMin)
                       .field("anchorMax", &Rect::anchorMax)
                       .field("pivot", &Rect::pivot)
                       .field("sizeDelta", &Rect::sizeDelta);
// The text's own fields are listed first; graphicFields then adds color and raycastTarget to the
// same registrar.
const auto kText = graphicFields(Registrar<Text>("Text")
                                     .field("text", &Text::text)
                                     .field("fontSize", &Text::fontSize)
                                     .field("alignment", &Text::alignment)
                                     .field("wrap", &Text::wrap)
                                     .field("bestFit", &Text::bestFit)
                                     .field("minFontSize", &Text::minFontSize)
                                     .field("shadowColor", &Text::shadowColor)
                                     .field("shadowDistance", &Text::shadowDistance));
// sprite and spriteBorder go through setters, so Image code runs when they are read, while type
// and pixelsPerUnitMultiplier are plain members.
const auto kImage =
    graphicFields(Registrar<Image>("Image")
                      .property("sprite", &Image::setSpriteTexture)
                      .property("spriteBorder", &Image::setSpriteBorder)
                      .field("type", &Image::type)
                      .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier));
// Unlike Image's sprite, the texture is a plain member with no setter in between.
const auto kRawImage =
    graphicFields(Registrar<RawImage>("RawImage").field("texture", &RawImage::texture));
// This interactable is the group's own member, separate from the one selectableFields lists for
// controls.
const auto kGroup = Registrar<OpacityGroup>("OpacityGroup")
                        .field("alpha", &OpacityGroup::alpha)
                        .field("interactable", &OpacityGroup::interactable)
                        .field("blocksRaycasts", &OpacityGroup::blocksRaycasts)
                        .field("ignoreParentGroups", &OpacityGroup::ignoreParentGroups);
// Both flags are stored as read; nothing here keeps two buttons of a scene from setting the same
// one.
const auto kButton = selectableFields(Registrar<Button>("Button")
                                          .field("isDefault", &Button::isDefault)
                                          .field("isCancel", &Button::isCancel));
// A scene takes pointer and key input into its UI through one of these.
const auto kEventSystem = Registrar<EventSystem>("EventSystem");
// The value goes in through setValueWithoutNotify, while the two limits and wholeNumbers use their
// ordinary setters.
const auto kSlider = selectableFields(Registrar<Slider>("Slider")
                                          .property("minValue", &Slider::setMinValue)
                                          .property("maxValue", &Slider::setMaxValue)
                                          .property("wholeNumbers", &Slider::setWholeNumbers)
                                          .property("value", &Slider::setValueWithoutNotify));
// isOn may be read before graphic is set: showMark then finds no graphic and does nothing, and
// Toggle::onCreate calls it again to bring the mark in line with the value.
const auto kToggle = selectableFields(Registrar<Toggle>("Toggle")
                                          .property("isOn", &Toggle::setIsOnWithoutNotify)
                                          .field("graphic", &Toggle::graphic));

}  // namespace
}  // namespace engine::ui
