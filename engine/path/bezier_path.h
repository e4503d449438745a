#pragma once
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A smooth curve through anchor points, made of one cubic Bezier segment per pair of
// neighbouring anchors (and one more from the last back to the first when closed). The
// control points are placed automatically so that the curve passes through every anchor
// with a continuous direction.
class BezierPath {
  public:
    BezierPath() = default;
    explicit BezierPath(std::vector<Vec3> anchors, bool closed = false);

    const std::vector<Vec3>& anchors() const { return anchors_; }
    bool closed() const { return closed_; }
    // A single anchor has no segment; a closed path of two anchors has two.
    int segmentCount() const;
    // The four control points of a segment: its start anchor, two handles, its end anchor.
    const std::array<Vec3, 4>& segment(int index) const { return segments_[index]; }

    static Vec3 evaluate(const std::array<Vec3, 4>& s, float t);
    static Vec3 derivative(const std::array<Vec3, 4>& s, float t);

  private:
    void placeControls();

    std::vector<Vec3> anchors_;
    bool closed_ = false;
    std::vector<std::array<Vec3, 4>> segments_;
};

}  // namespace engine
