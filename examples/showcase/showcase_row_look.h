#pragma once
#include "engine/core/component.h"

namespace Tamsel::showcase {

// Builds a leaderboard row's widgets when the row is made: a tinted background, a crown,
// the name and the score, over a row that starts hidden. The row template holds this
// beside its UIScoreItem.
class ShowcaseRowLook : public engine::Component {
  public:
    void onCreate() override;
};

}  // namespace Tamsel::showcase
