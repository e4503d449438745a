#pragma once
#include <functional>

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;
class Graphic;

// Visits the live graphics of the screen canvases in drawing order: canvases by ascending
// sorting order (equal ones in scene order), each tree parents before children and siblings
// in order. Each canvas is laid out before it is walked.
void forEachGraphicInDrawOrder(Runtime& runtime,
                               const std::function<void(Graphic&, Canvas&)>& visit);

}  // namespace engine::ui
