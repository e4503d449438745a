#pragma once
#include "engine/core/handle.h"
#include "engine/core/handle_map.h"
#include "engine/tween/tween_system.h"
#include "toolkit/core/singleton.h"

namespace engine::ui {
class Text;
}

namespace Tamsel {

// Gold and gem balances per character. The protagonist's are shown on the displays; with
// WithScore every character's gold is mirrored into the score table, so gold is the score.
class CurrencyMultiManager : public Singleton<CurrencyMultiManager> {
  public:
    // Keyed by handle: a character made after another was destroyed starts afresh.
    using Balances = engine::HandleMap<engine::Transform, int>;

    bool WithScore = false;
    engine::Handle<engine::Transform> player;
    bool hasGold = true;
    engine::Handle<engine::ui::Text> goldText;
    int defaultGold = 100;
    bool hasGem = false;
    engine::Handle<engine::ui::Text> gemText;
    float time = 0.2f;
    engine::TweenHandle cacheUpdate;

    const Balances& GoldList() const { return goldList; }
    const Balances& GemList() const { return gemList; }

    void onStart() override;

    // Gives p a gold balance of defaultGold; nothing when it already has one.
    void Join(engine::Transform* p, bool protagonist);
    bool PayGold(engine::Transform* target, int gold, float t = 0);
    void GetGold(engine::Transform* target, int gold, float t = 0);
    bool AutoGold(engine::Transform* target, int gold, float t = 0);
    bool PayGem(engine::Transform* target, int gem, float t = 0);
    void GetGem(engine::Transform* target, int gem, float t = 0);
    bool AutoGem(engine::Transform* target, int gem, float t = 0);

  private:
    bool IsProtagonist(engine::Transform* target) const;
    void UpdateUI(engine::ui::Text* text, int to, float t);

    Balances goldList;
    Balances gemList;
};

}  // namespace Tamsel
