#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

// A bomb going off: the blast cue (smoke, debris, a shake of the view) and the bodies near
// it thrown as ragdolls. A computer-driven character caught in it dies; the player's own
// character and ghost are spared, as the one who lit the fuse walks away from it.
class Blast : public engine::Component {
  public:
    // The blast's centre; this object when empty.
    engine::Handle<engine::SceneObject> centre;
    float radius = 3.5f;
    // Metres per second a body at the centre is thrown with, falling off to 0 at `radius`.
    float push = 9;
    // Share of the throw that goes upward.
    float lift = 0.5f;

    void Explode();
};
