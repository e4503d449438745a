#include "toolkit/services/quality_level_manager.h"

#include <cmath>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/core/string_extensions.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<QualityLevelManager>("QualityLevelManager")
                               .field("PollingRate", &QualityLevelManager::PollingRate)
                               .field("lowerFps", &QualityLevelManager::lowerFps)
                               .field("times", &QualityLevelManager::times)
                               .field("totalTime", &QualityLevelManager::totalTime);

// The score moves in steps of 0.2, which float sums miss by a hair (twenty fast polls from 8
// give 11.999998); the thresholds allow for that.
constexpr float kScoreSlack = 1e-4f;
constexpr float kEndScore = 12;
}  // namespace

void QualityLevelManager::onUpdate() {
    const engine::Time& t = runtime().time();
    _framesCount += 1;
    _framesDeltaSum += t.deltaTime;
    float now = static_cast<float>(t.unscaledTime);
    if (now - _timeOfLastPoll > PollingRate) {
        if (Poll(now)) return;
    }
    if (_framesDeltaSum >= totalTime) EndQuality();
}

bool QualityLevelManager::Poll(float now) {
    // No game time yet (a stopped clock): there is no frame rate to judge, so the poll is
    // skipped rather than counted as slow.
    if (_framesDeltaSum <= 0) return false;
    float fps = std::nearbyint(1.0f / (_framesDeltaSum / static_cast<float>(_framesCount)));
    if (lowerFps >= fps) {
        times -= 1;
    } else {
        times += 0.2f;
    }
    _timeOfLastPoll = now;
    if (times >= kEndScore - kScoreSlack) {
        EndQuality();
        return true;
    }
    if (times <= kScoreSlack) {
        LowQuality();
        return true;
    }
    return false;
}

void QualityLevelManager::EndQuality() {
    const engine::QualitySettings& q = runtime().quality();
    engine::Log::info("Now quality: " + TamselStringExtensions::AddColor(
                                            q.names()[size_t(q.level())], glm::vec4(0, 1, 1, 1)));
    setEnabled(false);
}

void QualityLevelManager::LowQuality() {
    engine::QualitySettings& q = runtime().quality();
    if (q.level() <= 0) {
        EndQuality();
        return;
    }
    q.setLevel(q.level() - 1, true);
    ReCountQuality();
}

void QualityLevelManager::ReCountQuality() {
    engine::Log::info("Start try count quality again!");
    engine::SceneObject& owner = object();
    runtime().destroy(this);
    owner.addComponent<QualityLevelManager>();
}

}  // namespace Tamsel
