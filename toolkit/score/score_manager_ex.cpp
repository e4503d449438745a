/*
 * Searches entries and board rows by character, finds the protagonist, and forwards score calls to
 * the ScoreManager instance. The overloads for owning and plain pointer lists share two templates,
 * so both kinds of list follow the same matching rule. ScoreManager itself uses these lookups on
 * its own table.
 */
#include "toolkit/score/score_manager_ex.h"

#include "toolkit/score/score_manager.h"
#include "toolkit/score/ui_score_list_view.h"

namespace Tamsel {

namespace {
template <class List>
PlayerScore* findIn(const List& entries, const engine::Transform* who) {
    // Without this test a null who would match an entry whose player handle yields null.
    if (!who) return nullptr;
    for (const auto& e : entries) {
        // &*e gives a plain pointer from a unique_ptr and from a raw pointer alike, so one
        // template serves both lists.
        if (e->player.get() == who) return &*e;
    }
    return nullptr;
}
template <class List>
PlayerScore* findProtagonist(const List& entries) {
    for (const auto& e : entries) {
        // If several entries are marked, the first in list order wins.
        if (e->protagonist) return &*e;
    }
    return nullptr;
}
}  // namespace

PlayerScore* ScoreManagerEx::Find(const std::vector<std::unique_ptr<PlayerScore>>& entries,
                                  const engine::Transform* who) {
    return findIn(entries, who);
}

PlayerScore* ScoreManagerEx::Find(const std::vector<PlayerScore*>& entries,
                                  const engine::Transform* who) {
    return findIn(entries, who);
}

PlayerScore* ScoreManagerEx::FindPlayer(const std::vector<std::unique_ptr<PlayerScore>>& entries) {
    return findProtagonist(entries);
}

PlayerScore* ScoreManagerEx::FindPlayer(const std::vector<PlayerScore*>& entries) {
    return findProtagonist(entries);
}

// The result points into rows, so adding or removing rows can invalidate it.
ScoreItem* ScoreManagerEx::Find(std::vector<ScoreItem>& rows, const engine::Transform* who) {
    if (!who) return nullptr;
    for (ScoreItem& row : rows) {
        if (row.player.get() == who) return &row;
    }
    return nullptr;
}

bool ScoreManagerEx::JoinScore(engine::Transform* player, bool protagonist, const engine::Color& c,
                               int defaultScore) {
    return ScoreManager::Instance()->Join(player, protagonist, c, defaultScore);
}

void ScoreManagerEx::AddScore(engine::Transform* player, int score) {
    ScoreManager::Instance()->AddScore(player, score);
}

void ScoreManagerEx::SubScore(engine::Transform* player, int score) {
    ScoreManager::Instance()->SubScore(player, score);
}

void ScoreManagerEx::IsStopScore(engine::Transform* player, bool stop) {
    ScoreManager::Instance()->IsStopScore(player, stop);
}

}  // namespace Tamsel
