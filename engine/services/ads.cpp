/*
 * Plays an interstitial's life as events: a show uses up the ready flag and raises opened,
 * succeeded and closed before returning, or just show-failed when none is ready.
 */
#include "engine/services/ads.h"

namespace engine {

void AdsService::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    initialized_ = true;
    appKey_ = appKey;
    adUnits_ = adUnits;
}

void AdsService::setInterstitialReady(bool ready) {
    interstitialReady_ = ready;
    if (ready) InterstitialOnAdReadyEvent.raise({"interstitial"});
}

void AdsService::showInterstitial() {
    if (!interstitialReady_) {
        InterstitialOnAdShowFailedEvent.raise({1, "not ready"}, {"interstitial"});
        return;
    }
    ++shows_;
    // Cleared before the events, so a handler can make the next one ready.
    interstitialReady_ = false;
    InterstitialOnAdOpenedEvent.raise({"interstitial"});
    InterstitialOnAdShowSucceededEvent.raise({"interstitial"});
    InterstitialOnAdClosedEvent.raise({"interstitial"});
}

}  // namespace engine
