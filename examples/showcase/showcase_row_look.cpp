/*
 * Builds the widgets of one score row as the component is created and hands them to the
 * UIScoreItem on the same object, which must be there by then. Without it an error is logged and
 * the row stays bare.
 */
#include "examples/showcase/showcase_row_look.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/text.h"
#include "examples/showcase/ui_elements.h"
#include "toolkit/score/ui_score_item.h"

namespace Tamsel::showcase {

namespace {
const auto kRowLook = engine::Registrar<ShowcaseRowLook>("ShowcaseRowLook");
constexpr engine::Vec2 kRowSize{460, 60};
}  // namespace

void ShowcaseRowLook::onCreate() {
    auto* item = getComponent<UIScoreItem>();
    if (!item) {
        engine::Log::error("ShowcaseRowLook on \"" + object().name() +
                           "\": no UIScoreItem beside it");
        return;
    }
    auto* rect = getComponent<engine::ui::Rect>();
    if (!rect) rect = object().addComponent<engine::ui::Rect>();
    // Anchors and pivot share the parent's top centre, so a row's position measures how far its
    // top edge is from the parent's top.
    rect->setAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = kRowSize;

    engine::Transform& row = transform();
    // Rows are plain tinted rectangles: the showcase ships no row pictures.
    auto* background = uiFill("Background", row)->object().addComponent<engine::ui::Image>();
    item->background = background;
    item->crown = uiElement<engine::ui::Image>("Crown", row, {{0, 0.5f}, {8, 0}, {44, 44}});
    item->crown->color = {1, 0.84f, 0, 1};
    auto* name = uiElement<engine::ui::Text>("Name", row, {{0, 0.5f}, {60, 0}, {280, 50}});
    name->fontSize = 30;
    name->alignment = engine::ui::TextAlignment::MiddleLeft;
    item->playerName = name;
    // Anchored by its right edge, so the -16 is a margin: in a row 460 wide the box spans 324 to
    // 444.
    auto* score = uiElement<engine::ui::Text>("Score", row, {{1, 0.5f}, {-16, 0}, {120, 50}});
    score->fontSize = 30;
    score->alignment = engine::ui::TextAlignment::MiddleRight;
    item->score = score;

    // Rows fade in when they reach a shown place.
    object().addComponent<engine::ui::OpacityGroup>()->alpha = 0;
}

}  // namespace Tamsel::showcase
