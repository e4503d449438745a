#pragma once
#include <functional>
#include <string>

namespace engine {

// Stand-in for the social service: initialisation answers success unless configured to fail;
// it can cover the game with its own screen (hideGame) like the real one.
class SocialService {
  public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    bool isInitialized() const { return initialized_; }
    void init(InitCallback onInit, HideCallback onHideGame, const std::string& authResponse = {});
    void activateApp() { ++activations_; }

    // Test and tool controls.
    void setFailInit(bool fail) { failInit_ = fail; }
    void setInitialized(bool value) { initialized_ = value; }
    // Simulates the service showing (false) or hiding (true) its screen over the game.
    void showGame(bool isGameShown);
    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }

  private:
    bool initialized_ = false;
    bool failInit_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
    HideCallback onHide_;
};

}  // namespace engine
