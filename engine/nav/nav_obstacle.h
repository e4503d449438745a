#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Cuts its shape out of the navigation mesh so that agents walk round it. The cut follows the
// object: it is made again when the object has moved or turned by more than moveThreshold.
class NavObstacle : public Component {
  public:
    enum class Shape { Box, Capsule };

    Shape shape = Shape::Box;
    Vec3 center{0, 0, 0};  // in the object's space
    Vec3 size{1, 1, 1};    // box, in the object's space
    float radius = 0.5f;   // capsule, standing upright
    float height = 2.0f;
    float moveThreshold = 0.1f;

    // The shape in world space, as it is cut: boxes turn about y only (a tilted box is cut
    // as its upright bounds), capsules stand upright.
    struct Footprint {
        Shape shape = Shape::Box;
        Vec3 center{0, 0, 0};
        Vec3 halfExtents{0, 0, 0};  // box
        float yawRadians = 0;       // box
        float radius = 0;           // capsule
        float height = 0;           // capsule
    };
    Footprint footprint() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class NavWorld;

    // Whether the footprint differs enough from the one last cut to cut again.
    bool movedSinceCut(const Footprint& now) const;

    unsigned int carvedRef_ = 0;  // 0 when not cut (or the cut was refused)
    bool cutMade_ = false;        // a cut was tried for carved_
    Footprint carved_;
};

}  // namespace engine
