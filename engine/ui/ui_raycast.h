#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Graphic;
class Canvas;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Every graphic of the screen canvases under a screen point that takes pointer hits
// (a raycast target, live, under groups that block raycasts), topmost first: higher canvas
// sorting order first, then later in drawing order (children over parents, later siblings
// over earlier ones).
std::vector<UiHit> raycastUi(Runtime& runtime, Vec2 screenPoint);

}  // namespace engine::ui
