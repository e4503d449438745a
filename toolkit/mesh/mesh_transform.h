#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class RenderSystem;
}

namespace Tamsel {

// One batch of copies of one mesh. Copies are kept in chunks of at most kChunk entries, the
// four chunk lists growing in step; a copy's address is (chunk index, index in the chunk).
class MeshTransform {
  public:
    static constexpr int kChunk = 1000;

    std::string meshName;
    std::shared_ptr<const engine::Mesh> mesh;
    // One per sub-mesh, from the first copy registered.
    std::vector<engine::MaterialRef> mat;
    // World positions, Euler angles (degrees) and lossy scales, and whether each is shown.
    std::vector<std::vector<glm::vec3>> position;
    std::vector<std::vector<glm::vec3>> rotation;
    std::vector<std::vector<glm::vec3>> scale;
    std::vector<std::vector<bool>> enable;
    // Instance matrices of all copies in order, from Compute.
    std::vector<glm::mat4> m4;

    // Appends a shown copy at the transform's world pose, starting a chunk when the last one
    // is full; returns its address.
    glm::ivec2 Add(const engine::Transform& transform);
    // Writes the transform's world pose into the copy at `id`.
    void Write(glm::ivec2 id, const engine::Transform& transform);
    void SetEnable(glm::ivec2 id, bool shown);
    int Count() const;
    // Whether `id` addresses a copy of this batch.
    bool Valid(glm::ivec2 id) const;

    // Rebuilds m4 from the chunks; hidden copies get a zero scale.
    void Compute();
    // Queues the copies as instanced draws of at most kChunk matrices per sub-mesh.
    void Draw(engine::RenderSystem& render);

  private:
    // Flattened chunks, kept between frames so that recomputing reuses their storage.
    std::vector<glm::vec3> flatPosition_;
    std::vector<glm::vec3> flatRotation_;
    std::vector<glm::vec3> flatScale_;
    std::vector<bool> flatEnable_;
    bool reportedMaterials_ = false;
};

}  // namespace Tamsel
