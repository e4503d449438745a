/*
 * Starts analytics, social and ads when the component starts, then passes pauses, level starts and
 * interstitial requests on to them. Each call fetches its service through the component's runtime,
 * so no reference to a service is kept here. The social service answers through two callbacks: one
 * finishes its start-up, the other stops or resumes game time.
 */
#include "game/sdk/brevallo_sdk.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/services/outside_services.h"

namespace {
engine::OutsideServices& services(engine::Component& c) {
    return c.runtime().system<engine::OutsideServices>();
}
}  // namespace

void BrevalloSDK::onCreate() {
    Instance = this;
}

void BrevalloSDK::onStart() {
    auto& s = services(*this);
    s.analytics().initialize();
    // When social is already running only the activation is sent; otherwise InitCallback sends it
    // once init reports back.
    if (s.social().isInitialized()) {
        s.social().activateApp();
    } else {
        s.social().init([this] { InitCallback(); }, [this](bool shown) { OnHideGame(shown); }, "");
    }
    s.ads().init(AdsAppKey, {"rewardedvideo", "interstitial", "offerwall", "banner"});
}

void BrevalloSDK::onEnable() {
    // Hooks for later reward or pacing logic; subscribed once, never removed.
    if (subscribed_) return;
    subscribed_ = true;
    auto& ads = services(*this).ads();
    ads.InterstitialOnAdReadyEvent.add([](engine::AdInfo) {}, this);
    ads.InterstitialOnAdLoadFailed.add([](engine::AdError) {}, this);
    ads.InterstitialOnAdOpenedEvent.add([](engine::AdInfo) {}, this);
    ads.InterstitialOnAdClickedEvent.add([](engine::AdInfo) {}, this);
    ads.InterstitialOnAdShowSucceededEvent.add([](engine::AdInfo) {}, this);
    ads.InterstitialOnAdShowFailedEvent.add([](engine::AdError, engine::AdInfo) {}, this);
    ads.InterstitialOnAdClosedEvent.add([](engine::AdInfo) {}, this);
}

void BrevalloSDK::onApplicationPause(bool paused) {
    services(*this).ads().onApplicationPause(paused);
}

void BrevalloSDK::InitCallback() {
    auto& social = services(*this).social();
    // Being called back is not taken as success: the state is checked before activation.
    if (social.isInitialized()) {
        social.activateApp();
    } else {
        engine::Log::info("Failed to Initialize the Social SDK");
    }
}

void BrevalloSDK::OnHideGame(bool isGameShown) {
    // A scale of 0 halts scaled game time while the game is hidden; showing it sets 1, whatever
    // the scale was before.
    runtime().time().timeScale = isGameShown ? 1.0f : 0.0f;
}

void BrevalloSDK::LevelStart(int level) {
    services(*this).analytics().designEvent("Level_Start", static_cast<float>(level));
}

void BrevalloSDK::ShowInterstitial() {
    auto& ads = services(*this).ads();
    if (ads.isInterstitialReady()) {
        ads.showInterstitial();
    } else {
        engine::Log::info("Ads not loaded");
    }
}
