/*
 * init() answers before it returns and calls onInit even on failure, so isInitialized() tells the
 * outcome; the hide callback is kept for showGame().
 */
#include "engine/services/social.h"

namespace engine {

void SocialService::init(InitCallback onInit, HideCallback onHideGame, const std::string&) {
    ++initCalls_;
    onHide_ = std::move(onHideGame);
    initialized_ = !failInit_;
    if (onInit) onInit();
}

void SocialService::showGame(bool isGameShown) {
    if (onHide_) onHide_(isGameShown);
}

}  // namespace engine
