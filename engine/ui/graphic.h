#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class Rect;

// What a graphic draws, known without asking its type every frame.
enum class GraphicKind : uint8_t { Plain, Text, Image, RawImage };

// Something a UI element draws: a colour over its rectangle, and whether the pointer can
// hit it. The drawn colour carries the opacity of the enclosing groups.
class Graphic : public Component {
  public:
    Graphic() = default;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // The renderer's own alpha, apart from the colour (toggles show and hide their mark
    // with it).
    float rendererAlpha = 1;

    void onCreate() override;

    Rect* rect() const;
    // color with its alpha multiplied by the renderer alpha and the groups' alpha.
    Color drawColor() const;
    // The same with the groups' alpha found beforehand.
    Color drawColor(float groupAlpha) const;
    GraphicKind kind() const { return kind_; }

  protected:
    explicit Graphic(GraphicKind kind) : kind_(kind) {}

  private:
    GraphicKind kind_ = GraphicKind::Plain;
};

}  // namespace engine::ui
