#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/graph/subscription.h"
#include "toolkit/score/ui_score_list_view.h"
#include "toolkit/ui/ui_health_bar.h"
#include "toolkit/ui/ui_skill_cd.h"
#include "toolkit/ui/ui_timer_view.h"

namespace Tamsel::showcase {

// Logs what the showcase's widgets show as it changes, so that a headless run reads as a
// match: the board's order, the clock, the health bar coming and going, the skill gauge,
// and the show requests sent to the scene logic.
class ShowcaseReporter : public engine::Component {
  public:
    engine::Handle<UIScoreListView> board;
    engine::Handle<UITimerView> timer;
    engine::Handle<UIHealthBar> healthBar;
    engine::Handle<UISkillCD> skill;

    void onStart() override;
    void onAfterUpdate() override;

  private:
    void ReportBoard();
    void ReportTimer();
    void ReportHealthBar();
    void ReportSkill();
    void ListenForShow(engine::SceneObject* target);

    std::string board_, clock_;
    bool barShown_ = false, cooling_ = false;
    std::vector<engine::graph::Subscription> listening_;
};

}  // namespace Tamsel::showcase
