#pragma once
#include "engine/core/component.h"

namespace Tamsel {

// Watches the average frame rate during the first seconds of play and steps the quality
// level down until the game runs fast enough.
class QualityLevelManager : public engine::Component {
  public:
    float PollingRate = 0.25f;
    float lowerFps = 15;
    float times = 8;
    float totalTime = 10;
    int _framesCount = 0;
    float _framesDeltaSum = 0;
    float _timeOfLastPoll = 0;

    void onUpdate() override;
    void EndQuality();
    void LowQuality();
    void ReCountQuality();

  private:
    // True when the poll ended the tuning or handed over to a fresh component.
    bool Poll(float now);
};

}  // namespace Tamsel
