#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

struct GlMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    uint32_t version = 0;
    uint32_t uploads = 0;  // meshes rebuilt every frame get a streaming buffer
    int64_t lastUsed = 0;
    bool drawable = false;  // false when the mesh failed validation
};

struct GlTexture {
    GLuint texture = 0;
    uint32_t version = 0;
    int64_t lastUsed = 0;
};

struct GlRenderTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
};

// Device copies of meshes, textures and render targets, keyed by the CPU object's id and
// refreshed when its version moves on. Ids are never reused, so a copy that has not been
// used for a while belongs to something gone and is freed.
class GlResources {
  public:
    explicit GlResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    void beginFrame(int64_t frame) { frame_ = frame; }
    // Null for a mesh that is unsafe to draw (reported once per version).
    const GlMesh* mesh(const Mesh& m);
    GLuint texture(const Texture& t);
    GlRenderTarget& target(const RenderTexture& t);
    // Frees what has not been used in `maxIdleFrames` frames.
    void collectGarbage(int64_t maxIdleFrames);

  private:
    void upload(GlMesh& g, const Mesh& m);

    GLuint instanceBuffer_;
    int64_t frame_ = 0;
    std::unordered_map<uint64_t, GlMesh> meshes_;
    std::unordered_map<uint64_t, GlTexture> textures_;
    std::unordered_map<uint64_t, GlRenderTarget> targets_;
};

}  // namespace engine
