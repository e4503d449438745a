#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/pipeline/render_target.h"

namespace engine {

// A list of drawing commands recorded by a pass and run by the render context.
class CommandBuffer {
  public:
    struct GetTemporary {
        std::string name;
        TargetDescription description;
        FilterMode filter;
    };
    struct ReleaseTemporary {
        std::string name;
    };
    // A full-screen copy; with a material, through its pass (-1: every pass in turn).
    struct Blit {
        RenderTarget source;
        RenderTarget destination;
        MaterialRef material;
        int pass;
    };
    struct SetGlobalMatrix {
        std::string name;
        Mat4 value;
    };
    using Command = std::variant<GetTemporary, ReleaseTemporary, Blit, SetGlobalMatrix>;

    explicit CommandBuffer(std::string name = {}) : name(std::move(name)) {}
    std::string name;

    void GetTemporaryRT(std::string id, const TargetDescription& description,
                        FilterMode filter = FilterMode::Point) {
        commands_.push_back(GetTemporary{std::move(id), description, filter});
    }
    void ReleaseTemporaryRT(std::string id) {
        commands_.push_back(ReleaseTemporary{std::move(id)});
    }
    void BlitTarget(RenderTarget source, RenderTarget destination, MaterialRef material = nullptr,
                    int pass = 0) {
        commands_.push_back(
            Blit{std::move(source), std::move(destination), std::move(material), pass});
    }
    void SetGlobalMatrixValue(std::string id, const Mat4& value) {
        commands_.push_back(SetGlobalMatrix{std::move(id), value});
    }

    const std::vector<Command>& commands() const { return commands_; }
    void Clear() { commands_.clear(); }

  private:
    std::vector<Command> commands_;
};

// Command buffers handed out per pass and taken back, so frames allocate no new lists.
class CommandBufferPool {
  public:
    CommandBuffer& Get(std::string name);
    void Release(CommandBuffer& buffer);
    int inUse() const { return inUse_; }

  private:
    std::vector<std::unique_ptr<CommandBuffer>> free_;
    std::vector<std::unique_ptr<CommandBuffer>> used_;
    int inUse_ = 0;
};

}  // namespace engine
