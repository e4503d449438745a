#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/path/bezier_path.h"
#include "engine/path/end_of_path.h"

namespace engine {

// A Bezier path sampled into a polyline with a direction and an up vector at every vertex,
// for queries by distance along it. Up vectors follow the curve without twisting (a
// rotation-minimising frame started from world up), so a flat path keeps world up; on a
// closed path the frame is evened out to meet itself at the seam.
class VertexPath {
  public:
    VertexPath() = default;
    // Samples the path after moving it by `toWorld`, with vertices at most about `spacing`
    // apart.
    VertexPath(const BezierPath& path, const Mat4& toWorld, float spacing);

    bool closed() const { return closed_; }
    float length() const { return distances_.empty() ? 0 : distances_.back(); }
    int vertexCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Vec3>& points() const { return points_; }

    // The distance is brought onto the path by the end rule first. An empty path answers the
    // origin and identity.
    Vec3 pointAtDistance(float distance,
                         EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    Vec3 directionAtDistance(float distance,
                             EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    Vec3 normalAtDistance(float distance,
                          EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Forward along the direction of travel, up along the path's up vector.
    Quat rotationAtDistance(float distance,
                            EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // The distance along the path of the path point nearest to `point`.
    float closestDistanceAlongPath(const Vec3& point) const;

  private:
    struct Place {
        size_t index;  // vertex at or before the distance
        float t;       // share of the way to the next vertex
    };
    Place locate(float distance, EndOfPathInstruction rule) const;
    void buildFrames();

    bool closed_ = false;
    std::vector<Vec3> points_;
    std::vector<Vec3> tangents_;
    std::vector<Vec3> normals_;
    std::vector<float> distances_;  // from the start, per vertex
};

}  // namespace engine
