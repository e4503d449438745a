#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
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
    const Mesh& mesh() const { return mesh_; }
    Transform* resolveRoot();

    void collect(DrawList& out) override;

  private:
    float radiusFor(std::string_view boneName) const;
    void appendBone(const Transform& bone, int depth);

    Mesh mesh_;
};

}  // namespace engine
