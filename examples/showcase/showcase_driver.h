#pragma once
#include <vector>

#include "engine/core/component.h"
#include "toolkit/core/seeded_random.h"
#include "toolkit/score/ui_score_list_view.h"
#include "toolkit/ui/ui_health_bar.h"
#include "toolkit/ui/ui_skill_cd.h"
#include "toolkit/ui/ui_timer_view.h"

namespace Tamsel::showcase {

// Plays a match on the showcase: the characters join the score table, points come and go
// at random, the player's health bar takes hits, its buttons are pressed now and then,
// and each round lasts as long as its timer. Its choices come from its own seeded
// generator, so a headless run is the same every time.
class ShowcaseDriver : public engine::Component {
  public:
    engine::Handle<engine::Transform> player;
    std::vector<engine::Handle<engine::Transform>> rivals;
    engine::Handle<UIScoreListView> board;
    engine::Handle<UITimerView> timer;
    engine::Handle<UIHealthBar> healthBar;
    // Pressed in turn, one every skillInterval seconds.
    std::vector<engine::Handle<engine::SceneObject>> buttons;

    float roundTime = 30;
    float scoreInterval = 0.6f;
    float damageInterval = 2.5f;
    float skillInterval = 4;
    float breakTime = 3;  // between rounds
    int seed = 7;

    int Round() const { return round_; }

    void onStart() override;
    void onUpdate() override;

  private:
    void StartRound();
    void EndRound();
    void ChangeAScore();
    void HitPlayer();
    void PressButton();
    void ReleaseButton();
    // Every interval seconds of `clock`, true once.
    bool Every(float& clock, float interval);

    SeededRandom random_{7};
    bool joined_ = false;
    bool playing_ = false;
    int round_ = 0;
    size_t nextButton_ = 0;
    engine::Handle<engine::SceneObject> pressed_;
    float health_ = 100;
    float scoreClock_ = 0, damageClock_ = 0, skillClock_ = 0, breakClock_ = 0, releaseIn_ = -1;
};

}  // namespace Tamsel::showcase
