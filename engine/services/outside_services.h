#pragma once
#include <memory>

#include "engine/core/runtime.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/social.h"
#include "engine/services/store_review.h"

namespace engine {

// The outside services the game reports to (analytics, social, ads, store review), as local
// stand-ins. Tests may swap the analytics sink before the game starts it.
class OutsideServices : public System {
  public:
    explicit OutsideServices(Runtime&) {}

    Analytics& analytics();
    void setAnalytics(std::unique_ptr<Analytics> a) { analytics_ = std::move(a); }
    SocialService& social() { return social_; }
    AdsService& ads() { return ads_; }
    StoreReviewService& review() { return review_; }

  private:
    std::unique_ptr<Analytics> analytics_;
    SocialService social_;
    AdsService ads_;
    StoreReviewService review_;
};

}  // namespace engine
