#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/capsule_tessellation.h"
#include "engine/render/renderer.h"

namespace engine {

// Thickness of the limbs that start at bones whose name contains `bone`.
struct LimbWidth {
    std::string bone;
    float radius = 0.05f;
};

// Draws a skeleton as limbs: a capsule from every bone to each of its child bones, and a ball
// at bones without children, all in one draw with the first material. Characters switch their
// look (alive, dead) by changing `materials` like any renderer.
class LimbRenderer : public Renderer {
  public:
    LimbRenderer();

    // The top bone; when empty, the descendant named `rootBoneName` (else this object).
    Handle<SceneObject> rootBone;
    std::string rootBoneName = "mixamorig:Hips";
    float limbRadius = 0.05f;       // limbs that no entry of `widths` matches
    float leafRadius = 0.06f;       // the ball at a bone without children (hands, toes)
    std::vector<LimbWidth> widths;  // first match wins; defaults suit the humanoid rig
    int segments = 10;

    // The mesh of the last collected pose, in world space.
    const Mesh& mesh() const;
    Transform* resolveRoot();

    void collect(DrawList& out) override;

  private:
    // One capsule of the pose: cap centres and radius.
    struct Limb {
        Vec3 a, b;
        float radius;
    };

    float radiusFor(std::string_view boneName) const;
    float thickest() const;
    void gatherPose();
    void gatherBone(const Transform& bone, const Mat4& world, Vec3 lossyScale, int depth);
    size_t boneBounds(const Transform& bone, const Mat4& world, Vec3 lossyScale, int depth,
                      float radius, MeshBounds& bounds) const;
    void fitTopology(size_t limbCount) const;
    void writeVertices() const;

    std::vector<Limb> limbs_;  // the last gathered pose
    // limbs_ is the pose of the last collect (a counting backend only boxes the bones).
    mutable bool poseCurrent_ = true;
    // Built from the pose when something reads it: a backend that only counts draws never does.
    mutable Mesh mesh_;
    mutable bool meshCurrent_ = true;
    mutable std::optional<CapsuleTessellation> tessellation_;
};

}  // namespace engine
