#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/flow/level_reload.h"

namespace engine::ui {
class Text;
}

namespace play {

// The designer's edit loop in the window: F5 reloads the level being played from its files
// and rebuilds it in place; the outcome (the errors, or that it was rebuilt) is shown on screen
// for a while. It lives beside the scenes, so it survives scene loads.
class LevelReloadKey : public engine::Component {
  public:
    float showSeconds = 8;

    // Puts the key and its notice into the runtime once; the existing one when already there.
    static LevelReloadKey* Install(engine::Runtime& rt);

    const LevelReload& last() const { return last_; }
    // The lines on screen now (empty when hidden).
    std::vector<std::string> shownLines() const;

    void onUpdate() override;

  private:
    void show(const LevelReload& r);
    void hide();

    static constexpr int kLines = 12;
    LevelReload last_;
    std::vector<engine::Handle<engine::ui::Text>> lines_;
    float shownFor_ = -1;
};

}  // namespace play
