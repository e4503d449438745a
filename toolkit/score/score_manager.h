#pragma once
#include <memory>
#include <vector>

#include "toolkit/core/singleton.h"
#include "toolkit/score/player_score.h"

namespace Tamsel {

// The live score table of a match: one entry per joined character, every change announced
// on ScoreChange (scores) or ScorePlayerChange (who takes part).
class ScoreManager : public Singleton<ScoreManager> {
  public:
    using Entries = std::vector<std::unique_ptr<PlayerScore>>;

    // Entries in joining order.
    const Entries& Players() const { return players; }

    // False when the character already has an entry (nothing is raised then).
    bool Join(engine::Transform* player, bool protagonist, const engine::Color& c,
              int defaultScore);
    // False when the character has no entry.
    bool Exit(engine::Transform* player);
    // Ignored for characters without an entry or whose scoring is stopped.
    void AddScore(engine::Transform* player, int score);
    void SubScore(engine::Transform* player, int score);
    // Stops (or resumes) a character's scoring; stopping counts in deadTimes.
    void IsStopScore(engine::Transform* player, bool stop);

    // All entries, highest score first; equal scores keep their joining order.
    std::vector<PlayerScore*> TopList() const;
    // The first protagonist's place in TopList's order (0 = best), handed out in player;
    // -1 and nothing without a protagonist.
    int GetPlayerRanking(PlayerScore*& player) const;

  private:
    PlayerScore* find(engine::Transform* player) const;
    void change(engine::Transform* player, int delta);

    Entries players;
};

}  // namespace Tamsel
