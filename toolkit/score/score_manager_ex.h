#pragma once
#include <memory>
#include <vector>

#include "toolkit/score/player_score.h"

namespace Tamsel {

struct ScoreItem;

// Shortcuts to the single score table and lookups in lists of entries and rows. A lookup of
// nothing finds nothing: an entry whose character is gone never matches.
struct ScoreManagerEx {
    static PlayerScore* Find(const std::vector<std::unique_ptr<PlayerScore>>& entries,
                             const engine::Transform* who);
    static PlayerScore* Find(const std::vector<PlayerScore*>& entries,
                             const engine::Transform* who);
    static PlayerScore* FindPlayer(const std::vector<std::unique_ptr<PlayerScore>>& entries);
    static PlayerScore* FindPlayer(const std::vector<PlayerScore*>& entries);
    static ScoreItem* Find(std::vector<ScoreItem>& rows, const engine::Transform* who);

    static bool JoinScore(engine::Transform* player, bool protagonist, const engine::Color& c,
                          int defaultScore);
    static void AddScore(engine::Transform* player, int score);
    static void SubScore(engine::Transform* player, int score);
    static void IsStopScore(engine::Transform* player, bool stop);
};

}  // namespace Tamsel
