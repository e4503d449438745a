#pragma once
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

struct AdInfo {
    std::string unit;
};
struct AdError {
    int code = 0;
    std::string description;
};

// Stand-in for the ads mediation service: records start-up, pauses and shows; an interstitial
// is ready only when a test or tool says so.
class AdsService {
  public:
    void init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void onApplicationPause(bool paused) { pauses_.push_back(paused); }
    bool isInterstitialReady() const { return interstitialReady_; }
    void showInterstitial();

    Event<AdInfo> InterstitialOnAdReadyEvent;
    Event<AdError> InterstitialOnAdLoadFailed;
    Event<AdInfo> InterstitialOnAdOpenedEvent;
    Event<AdInfo> InterstitialOnAdClickedEvent;
    Event<AdInfo> InterstitialOnAdShowSucceededEvent;
    Event<AdError, AdInfo> InterstitialOnAdShowFailedEvent;
    Event<AdInfo> InterstitialOnAdClosedEvent;

    // Test and tool controls and records.
    void setInterstitialReady(bool ready);
    bool initialized() const { return initialized_; }
    const std::string& appKey() const { return appKey_; }
    const std::vector<std::string>& adUnits() const { return adUnits_; }
    const std::vector<bool>& pauses() const { return pauses_; }
    int shows() const { return shows_; }

  private:
    bool initialized_ = false;
    bool interstitialReady_ = false;
    std::string appKey_;
    std::vector<std::string> adUnits_;
    std::vector<bool> pauses_;
    int shows_ = 0;
};

}  // namespace engine
