/*
 * Keeps the leaderboard's rows in step with the score table. onStart subscribes to both score
 * events: a change of participants runs PlayerChange, which creates missing rows and then calls
 * UpdateScore, while a score change calls UpdateScore directly. UpdateScore rebuilds topList from
 * the sorted table, and MoveTo turns a row's place into a slide and, where needed, a fade. The
 * row's myIndex carries its previous place from one update to the next.
 */
#include "toolkit/score/ui_score_list_view.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/custom_event.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/opacity_group.h"
#include "toolkit/core/common_tamsel.h"
#include "toolkit/core/ui_extensions.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/score/score_manager.h"
#include "toolkit/score/score_manager_ex.h"

namespace Tamsel {

namespace {
constexpr float kSlideTime = 0.25f;

const auto kListView = engine::Registrar<UIScoreListView>("UIScoreListView")
                           .field("parentTrans", &UIScoreListView::parentTrans)
                           .field("oneItem", &UIScoreListView::oneItem)
                           .field("showCount", &UIScoreListView::showCount)
                           .field("distance", &UIScoreListView::distance);

engine::TweenHandle slideLocalY(engine::Transform& t, float y) {
    return t.object().runtime().system<engine::TweenSystem>().to(
        [&t] { return t.localPosition().y; },
        [&t](float v) {
            // The position is read again at each step and only y replaced, so the slide does not
            // overwrite x and z with old values.
            engine::Vec3 p = t.localPosition();
            p.y = v;
            t.setLocalPosition(p);
        },
        y, kSlideTime, t);
}
}  // namespace

void UIScoreListView::onStart() {
    EventManager::ScoreChange.add([this] { UpdateScore(); }, this);
    EventManager::ScorePlayerChange.add([this] { PlayerChange(); }, this);
}

void UIScoreListView::PlayerChange() {
    ScoreManager* table = ScoreManager::Instance();
    for (const auto& entry : table->Players()) {
        engine::Transform* who = entry->player.get();
        if (!who || ScoreManagerEx::Find(playerList, who)) continue;
        DictPool* pool = DictPool::Require("UIScoreListView on \"" + object().name() + "\"");
        if (!pool) return;
        engine::SceneObject* row = pool->Create(oneItem, parentTrans.get(), false, true);
        if (!row) return;
        auto* ui = row->getComponent<UIScoreItem>();
        if (!ui) {
            engine::Log::error("UIScoreListView on \"" + object().name() +
                               "\": the row template has no UIScoreItem");
            // The row is not in playerList yet, so CleanList would not find it; it has to go back
            // to the pool here.
            pool->Destroy(row);
            return;
        }
        playerList.push_back({who, ui});
        ui->SetUp(*entry);
    }
    UpdateScore();
}

int UIScoreListView::PlaceOf(const engine::Transform* player) const {
    if (!player) return -1;
    auto it = std::find(topList.begin(), topList.end(), player);
    return it == topList.end() ? -1 : static_cast<int>(it - topList.begin());
}

void UIScoreListView::UpdateScore() {
    ScoreManager* table = ScoreManager::Instance();
    std::vector<PlayerScore*> order = table->TopList();

    topList.clear();
    // A showCount of 5 with 3 entries gives 3. The test against 0 keeps a negative showCount from
    // turning into a huge size_t.
    const size_t shown = showCount > 0 ? std::min(order.size(), static_cast<size_t>(showCount)) : 0;
    for (size_t i = 0; i < shown; ++i) topList.emplace_back(order[i]->player.get());
    playerInTop = std::any_of(order.begin(), order.begin() + static_cast<long>(shown),
                              [](const PlayerScore* e) { return e->protagonist; });

    for (ScoreItem& row : playerList) {
        UIScoreItem* ui = row.ui.get();
        if (!ui) continue;
        engine::Transform* who = row.player.get();
        // A row outside topList gets -1 and hides. MoveTo has to come before UpdateScore, whose
        // crown test reads the new myIndex.
        MoveTo(*ui, PlaceOf(who));
        // A character that has left the table keeps its last score, hidden.
        if (PlayerScore* entry = ScoreManagerEx::Find(table->Players(), who))
            ui->UpdateScore(*entry);
    }

    PlayerScore* protagonist = ScoreManagerEx::FindPlayer(table->Players());
    if (playerList.empty() || !protagonist || playerInTop) return;
    if (ScoreItem* row = ScoreManagerEx::Find(playerList, protagonist->player.get())) {
        if (UIScoreItem* ui = row->ui.get()) {
            // The loop above has just given this row -1; placing it again replaces the hiding
            // slide and fades it in. With showCount 5 and distance 2 it heads for y = -10, just
            // below places 0 to 4 at 0 to -8.
            MoveTo(*ui, showCount);
            ui->UpdateScore(*protagonist);
        }
    }
}

void UIScoreListView::MoveTo(UIScoreItem& row, int p) {
    engine::Transform& t = row.transform();
    // Ends a slide left from an earlier update, so that two tweens do not write the same position.
    engine::killTweens(t);
    auto* group = CommonTamsel::SetComponent<engine::ui::OpacityGroup>(row);
    if (p >= 0) {
        slideLocalY(t, -distance * static_cast<float>(p));
        if (row.myIndex < 0) TweenAlphaExtensions::DOFadeChange(*group, 1, kSlideTime);
    } else if (row.myIndex >= 0) {
        // A row being hidden slides one place past the protagonist's extra one, to y = -12 with
        // showCount 5 and distance 2. A row that is already hidden starts no new tween.
        slideLocalY(t, -distance * static_cast<float>(showCount + 1));
        TweenAlphaExtensions::DOFadeChange(*group, 0, kSlideTime);
    }
    // Stored last, because the branches above compare against the previous place.
    row.myIndex = p;
}

void UIScoreListView::SetUp() {
    engine::graph::CustomEvent::trigger(&object(), "Show", true);
}

void UIScoreListView::EndShow() {
    engine::graph::CustomEvent::trigger(&object(), "Show", false);
}

void UIScoreListView::CleanList() {
    if (DictPool* pool = DictPool::Require("UIScoreListView on \"" + object().name() + "\"")) {
        for (ScoreItem& row : playerList) {
            if (UIScoreItem* ui = row.ui.get()) pool->Destroy(&ui->object(), false, false);
        }
    }
    // With the list empty, the next PlayerChange creates new rows for the characters in the table.
    playerList.clear();
}

}  // namespace Tamsel
