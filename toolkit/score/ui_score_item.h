#pragma once
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "toolkit/score/player_score.h"

namespace Tamsel {

// One row of the leaderboard: the character's name and score over a tinted background,
// with a crown on the top row.
class UIScoreItem : public engine::Component {
  public:
    int myIndex = -1;  // current place, 0 = top; -1 = hidden
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<engine::ui::Text> score;
    engine::Handle<engine::ui::Image> background;
    engine::Handle<engine::ui::Image> crown;
    engine::ui::Sprite spriteNormal;  // background of rivals
    engine::ui::Sprite spritePlayer;  // background of the protagonist

    void SetUp(const PlayerScore& info);
    // The crown shows exactly on the top row while its score is above 0.
    void UpdateScore(const PlayerScore& info);
};

}  // namespace Tamsel
