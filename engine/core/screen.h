#pragma once
#include <string>
#include <vector>

namespace engine {

// Plain state that the window layer reads; headless it only records what was asked.
struct ScreenSettings {
    int width = 1280;
    int height = 720;
    int targetFrameRate = -1;  // -1: platform default
    int vSyncCount = 1;
    static constexpr int kNeverSleep = -1;
    int sleepTimeout = -2;  // -2: system setting
};

class QualitySettings {
  public:
    QualitySettings();
    const std::vector<std::string>& names() const { return names_; }
    int level() const { return level_; }
    // applyExpensiveChanges is recorded so the renderer can decide what to rebuild.
    void setLevel(int index, bool applyExpensiveChanges = true);
    bool lastChangeExpensive() const { return lastExpensive_; }
    void setNames(std::vector<std::string> names);

  private:
    std::vector<std::string> names_;
    int level_;
    bool lastExpensive_ = false;
};

}  // namespace engine
