#pragma once
#include <string>
#include <vector>

#include "engine/render/pipeline/command_buffer.h"
#include "engine/render/pipeline/global_shader_values.h"
#include "engine/render/pipeline/temporary_targets.h"

namespace engine {

class RenderBackend;

// A full-screen copy as it was made, for tests and tools.
struct BlitRecord {
    std::string source;
    std::string destination;
    const Material* material = nullptr;
    int pass = 0;
};

// Runs command buffers for one camera: resolves targets (the camera colour target,
// temporary and global textures by name, given textures) and hands copies to the backend.
class RenderContext {
  public:
    RenderContext(RenderBackend& backend, TemporaryTargets& temporaries,
                  GlobalShaderValues& globals, CommandBufferPool& pool, RenderTexture* cameraColor,
                  std::vector<BlitRecord>& records)
        : backend_(backend),
          temporaries_(temporaries),
          globals_(globals),
          pool_(pool),
          cameraColor_(cameraColor),
          records_(records) {}

    CommandBuffer& GetCommandBuffer(std::string name) { return pool_.Get(std::move(name)); }
    void ReleaseCommandBuffer(CommandBuffer& buffer) { pool_.Release(buffer); }
    void ExecuteCommandBuffer(const CommandBuffer& buffer);

    // The texture a target names now (null when it names nothing).
    Texture* resolve(const RenderTarget& target) const;

  private:
    void blit(const CommandBuffer& buffer, const CommandBuffer::Blit& b);

    RenderBackend& backend_;
    TemporaryTargets& temporaries_;
    GlobalShaderValues& globals_;
    CommandBufferPool& pool_;
    RenderTexture* cameraColor_;
    std::vector<BlitRecord>& records_;
};

}  // namespace engine
