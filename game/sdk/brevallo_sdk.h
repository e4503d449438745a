#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/ads.h"

// Starts the analytics, social and ads services and reports each level start.
class BrevalloSDK : public engine::Component {
  public:
    std::string SocialAppID;
    std::string AdsAppKey;
    bool autoLoad = false;
    // The last instance created.
    static inline engine::Handle<BrevalloSDK> Instance;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onApplicationPause(bool paused) override;

    void LevelStart(int level);
    void ShowInterstitial();
    void LoadInterstitial() {}

  private:
    void InitCallback();
    void OnHideGame(bool isGameShown);
    bool subscribed_ = false;
};
