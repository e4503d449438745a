#pragma once
#include "engine/core/handle.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/singleton.h"

namespace engine::ui {
class Text;
}

namespace Tamsel {

// The player's gold and gem balances, in memory only, each shown on a text display that
// counts to the new balance. Every change is announced on GoldChange / GemChange.
class CurrencyManager : public Singleton<CurrencyManager> {
  public:
    bool hasGold = true;
    int myGold = 1000;
    engine::Handle<engine::ui::Text> goldText;
    bool hasGem = false;
    int myGem = 0;
    engine::Handle<engine::ui::Text> gemText;
    float time = 0.2f;
    engine::TweenHandle cacheUpdate;

    int Gold() const { return myGold; }
    int Gem() const { return myGem; }

    void onStart() override;

    // False (and nothing changes) when the balance is short.
    bool PayGold(int gold, float t = 0);
    void GetGold(int gold, float t = 0);
    // Pays a positive amount, otherwise receives its negation and succeeds.
    bool AutoGold(int gold, float t = 0);
    bool PayGem(int gem, float t = 0);
    void GetGem(int gem, float t = 0);
    bool AutoGem(int gem, float t = 0);

  private:
    void UpdateUI(engine::ui::Text* text, int to, float t);
};

}  // namespace Tamsel
