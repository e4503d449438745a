#pragma once
#include "engine/core/component.h"
#include "engine/path/bezier_path_component.h"

namespace Tamsel {

// Editor commands that lay a Bezier path through the object's children.
class PathBuilder : public engine::Component {
  public:
    engine::Handle<engine::BezierPathComponent> pathComponent;
    int points = 0;

    // An open path through the children's world positions, in order; the object moves to
    // the world origin while its children stay where they are.
    void Build();
    // Replaces the children with `points` fresh "Point" children.
    void SetPoints();
};

}  // namespace Tamsel
