#pragma once
#include <memory>
#include <optional>

#include "engine/routine/routine.h"
#include "engine/services/store_review.h"
#include "toolkit/core/singleton.h"

namespace Tamsel {

// Asks the store to show its rating prompt; with OnlyOnce, at most once per install.
class ReviewGame : public SingletonDontDestroy<ReviewGame> {
  public:
    static constexpr const char* kKey = "ReviewGame";

    bool OnlyOnce = false;
    std::shared_ptr<engine::ReviewManager> _reviewManager;
    std::optional<engine::PlayReviewInfo> _playReviewInfo;

    void OpenReview();
    // Request the flow, launch it, drop the token. Failures end it silently.
    engine::Routine Review();
};

}  // namespace Tamsel
