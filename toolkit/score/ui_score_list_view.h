#pragma once
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"
#include "toolkit/score/ui_score_item.h"

namespace Tamsel {

// A shown row and the character it belongs to.
struct ScoreItem {
    engine::Handle<engine::Transform> player;
    engine::Handle<UIScoreItem> ui;
};

// The leaderboard: the best showCount entries as rows that slide into place when the order
// changes, and always the protagonist's row, directly below them when it is not among them.
// Rows come from the object pool and are kept until CleanList.
class UIScoreListView : public engine::Component {
  public:
    engine::Handle<engine::Transform> parentTrans;
    // Row template: its root carries a UIScoreItem.
    engine::AssetRef<engine::ObjectTemplate> oneItem;
    int showCount = 5;
    float distance = 2;  // place k sits at local y = -distance * k
    std::vector<ScoreItem> playerList;
    bool playerInTop = false;
    std::vector<engine::Handle<engine::Transform>> topList;

    void onStart() override;

    // Gives every entry without a row a row, then updates the board.
    void PlayerChange();
    void UpdateScore();
    // Tells the scene logic to show (true) or hide the board.
    void SetUp();
    void EndShow();
    // Hands every row back to the pool.
    void CleanList();

  private:
    // p = -1 hides the row.
    void MoveTo(UIScoreItem& row, int p);
    int PlaceOf(const engine::Transform* player) const;
};

}  // namespace Tamsel
