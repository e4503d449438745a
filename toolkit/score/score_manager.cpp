/*
 * Keeps the score entries in joining order and finds them by character. Join and Exit alter who
 * takes part, while AddScore and SubScore both go through change. Each successful edit raises its
 * event after the table is updated, so a listener that reads the table finds the new state.
 * Ranking sorts a separate list of pointers and leaves the table's own order alone.
 */
#include "toolkit/score/score_manager.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/score/score_manager_ex.h"

namespace Tamsel {

namespace {
const auto kScoreManager = engine::Registrar<ScoreManager>("ScoreManager");
}  // namespace

PlayerScore* ScoreManager::find(engine::Transform* player) const {
    return ScoreManagerEx::Find(players, player);
}

bool ScoreManager::Join(engine::Transform* player, bool protagonist, const engine::Color& c,
                        int defaultScore) {
    if (!player) {
        engine::Log::warning("ScoreManager.Join: no character given");
        return false;
    }
    if (find(player)) return false;
    // Each entry has its own allocation, so pointers handed out stay valid when the vector grows.
    auto entry = std::make_unique<PlayerScore>();
    entry->player = player;
    entry->protagonist = protagonist;
    entry->color = c;
    entry->score = defaultScore;
    players.push_back(std::move(entry));
    EventManager::ScorePlayerChange.raise();
    return true;
}

bool ScoreManager::Exit(engine::Transform* player) {
    PlayerScore* entry = find(player);
    if (!entry) return false;
    // Matching by address removes just this entry and keeps the others in joining order. It is
    // destroyed here, so pointers to it from find or TopList dangle afterwards.
    std::erase_if(players, [entry](const auto& p) { return p.get() == entry; });
    EventManager::ScorePlayerChange.raise();
    return true;
}

void ScoreManager::change(engine::Transform* player, int delta) {
    PlayerScore* entry = find(player);
    // A stopped entry returns before the event, so an ignored change announces nothing.
    if (!entry || entry->dead) return;
    entry->score += delta;
    EventManager::ScoreChange.raise();
}

void ScoreManager::AddScore(engine::Transform* player, int score) {
    change(player, score);
}

void ScoreManager::SubScore(engine::Transform* player, int score) {
    change(player, -score);
}

void ScoreManager::IsStopScore(engine::Transform* player, bool stop) {
    PlayerScore* entry = find(player);
    if (!entry) return;
    entry->dead = stop;
    if (stop) ++entry->deadTimes;
    EventManager::ScoreChange.raise();
}

std::vector<PlayerScore*> ScoreManager::TopList() const {
    std::vector<PlayerScore*> out;
    out.reserve(players.size());
    for (const auto& p : players) out.push_back(p.get());
    std::stable_sort(out.begin(), out.end(), [](const PlayerScore* a, const PlayerScore* b) {
        return a->score > b->score;
    });
    return out;
}

int ScoreManager::GetPlayerRanking(PlayerScore*& player) const {
    player = ScoreManagerEx::FindPlayer(players);
    if (!player) return -1;
    std::vector<PlayerScore*> order = TopList();
    // The entry comes from this same table, so the search finds it. Scores 5, 9, 7 with the
    // protagonist on 7 sort to 9, 7, 5 and give place 1.
    return static_cast<int>(std::find(order.begin(), order.end(), player) - order.begin());
}

}  // namespace Tamsel
