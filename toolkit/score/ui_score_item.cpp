/*
 * Fills one leaderboard row from a score entry and registers the row's fields, with a custom
 * reader for its two background sprites. SetUp writes the name, tint and sprite along with the
 * first score; UpdateScore later refreshes only the score and the crown. A widget whose handle is
 * empty is skipped, so a row may lack some of them.
 */
#include "toolkit/score/ui_score_item.h"

#include <string>

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
// A sprite is its texture's path, or {"texture": path, "rect": [minX, minY, maxX, maxY]}.
bool readSprite(const engine::Json& j, engine::ui::Sprite& out, engine::ReadContext& ctx) {
    if (j.is_string()) {
        out.texture = j.get<std::string>();
        return true;
    }
    // The order of the tests matters: the key is looked up only in an object, and its type is
    // checked only once it is known to exist.
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        ctx.error("expected a texture path or {\"texture\": path, \"rect\": [4 numbers]}");
        return false;
    }
    out.texture = j["texture"].get<std::string>();
    // Without a "rect" key, out keeps the rectangle it already had.
    if (j.contains("rect")) {
        const engine::Json& r = j["rect"];
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](auto& v) { return v.is_number(); })) {
            ctx.error("expected \"rect\" as 4 numbers");
            return false;
        }
        // [0, 0, 0.5, 1] becomes the corner pairs (0, 0) and (0.5, 1).
        out.rect = {{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
    }
    return true;
}

const auto kScoreItem = engine::Registrar<UIScoreItem>("UIScoreItem")
                            .field("playerName", &UIScoreItem::playerName)
                            .field("score", &UIScoreItem::score)
                            .field("background", &UIScoreItem::background)
                            .field("crown", &UIScoreItem::crown)
                            .field("spriteNormal", &UIScoreItem::spriteNormal, readSprite)
                            .field("spritePlayer", &UIScoreItem::spritePlayer, readSprite);
}  // namespace

void UIScoreItem::SetUp(const PlayerScore& info) {
    if (auto* t = playerName.get()) {
        // A character that is gone yields null here and gets an empty name.
        engine::Transform* who = info.player.get();
        t->text = who ? who->object().name() : std::string();
    }
    if (auto* t = score.get()) t->text = std::to_string(info.score);
    if (auto* b = background.get()) {
        b->color = info.color;
        b->sprite = info.protagonist ? spritePlayer : spriteNormal;
    }
}

void UIScoreItem::UpdateScore(const PlayerScore& info) {
    if (auto* t = score.get()) t->text = std::to_string(info.score);
    // myIndex is not set here, so the caller has to place the row first.
    if (auto* c = crown.get()) c->object().setActive(myIndex == 0 && info.score > 0);
}

}  // namespace Tamsel
