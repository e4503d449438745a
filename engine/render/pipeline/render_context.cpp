/*
 * Runs recorded commands in order against state shared with the caller: temporary targets, global
 * values and the list of blit records. Names are resolved when a command runs, not when it is
 * recorded, so a temporary must be obtained by an earlier command than the blit that uses it.
 */
#include "engine/render/pipeline/render_context.h"

#include <type_traits>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"

namespace engine {

Texture* RenderContext::resolve(const RenderTarget& target) const {
    switch (target.kind) {
        case RenderTarget::Kind::CameraColor:
            return cameraColor_;
        case RenderTarget::Kind::Texture:
            return target.texture;
        case RenderTarget::Kind::Named:
            // A temporary target hides a global texture of the same name until it is released.
            if (RenderTexture* t = temporaries_.find(target.name)) return t;
            return globals_.texture(target.name);
        case RenderTarget::Kind::None:
            break;
    }
    return nullptr;
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& command : buffer.commands()) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, CommandBuffer::GetTemporary>) {
                    temporaries_.get(c.name, c.description, c.filter);
                } else if constexpr (std::is_same_v<C, CommandBuffer::ReleaseTemporary>) {
                    temporaries_.release(c.name);
                } else if constexpr (std::is_same_v<C, CommandBuffer::SetGlobalMatrix>) {
                    globals_.setMatrix(c.name, c.value);
                } else {
                    // Blit is the one alternative left here; a new command type needs its own
                    // branch above.
                    blit(buffer, c);
                }
            },
            command);
    }
}

void RenderContext::blit(const CommandBuffer& buffer, const CommandBuffer::Blit& b) {
    Texture* source = resolve(b.source);
    // The cast gives null both for a target that resolves to nothing and for a texture that cannot
    // be rendered into, so both end in the same error below.
    auto* destination = dynamic_cast<RenderTexture*>(resolve(b.destination));
    // A copy onto its own source reads what it writes; such a copy must go through a
    // temporary target.
    std::string problem;
    if (!source) {
        problem = "source \"" + b.source.label() + "\" names no texture";
    } else if (!destination) {
        problem = "destination \"" + b.destination.label() + "\" names no render target";
    } else if (static_cast<Texture*>(destination) == source) {
        problem = "source and destination are the same texture \"" + b.source.label() + "\"";
    }
    if (!problem.empty()) {
        Log::error("Blit in \"" + buffer.name + "\": " + problem + "; nothing copied");
        return;
    }
    backend_.blit(*source, destination, b.material.get(), b.pass);
    // Only copies handed to the backend are recorded; rejected ones leave just the log line. The
    // material pointer is not owned by the record.
    records_.push_back({b.source.label(), b.destination.label(), b.material.get(), b.pass});
}

}  // namespace engine
