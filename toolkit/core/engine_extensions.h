#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

// Helpers over animators, UI elements, images, the clipboard and timers.
namespace Tamsel::TamselExtensions {

void SetTrigger(const std::vector<engine::Handle<engine::Animator>>& animators,
                std::string_view name);
void SetTrigger(const std::vector<engine::Handle<engine::Animator>>& animators, int id);

// The element's position taken as a screen point and cast onto its own plane through the
// main camera; the zero vector when that fails.
engine::Vec3 GetWorldPositionOfCanvasElement(engine::ui::Rect& element);

// Decodes an image file into a texture registered under the file's name (without extension)
// and returns a sprite over all of it; an empty sprite when the file cannot be read.
engine::ui::Sprite GetSprite(const std::string& file);

}  // namespace Tamsel::TamselExtensions

namespace Tamsel::TamselStringExtensions {
// Puts the text on the system clipboard (needs the window's video system); false when there is
// no clipboard.
bool CopyToClipboard(const std::string& text);
}  // namespace Tamsel::TamselStringExtensions

namespace Tamsel::TamselExtensions {

// A repeating timer: every duration seconds (whole milliseconds of game time) the action runs,
// until the source is cancelled. Cancelling during a wait ends it without another call.
class CancellationSource {
  public:
    void Cancel() { cancelled_ = true; }
    bool IsCancellationRequested() const { return cancelled_; }

  private:
    bool cancelled_ = false;
};

enum class CallbackStatus { Running, Completed, Cancelled, Faulted };

struct CallbackTask {
    std::shared_ptr<CallbackStatus> status =
        std::make_shared<CallbackStatus>(CallbackStatus::Running);
};

CallbackTask Callback(std::shared_ptr<CancellationSource> source, float duration,
                      std::function<void()> action);

}  // namespace Tamsel::TamselExtensions
