#pragma once
#include "engine/particles/billboard_batch.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws the particles of the ParticleSystem on its object as camera-facing quads of each
// particle's size. Every quad has the first material's colour; without a material, an unlit
// one in the system's start colour.
class ParticleRenderer : public Renderer {
  public:
    void collect(DrawList& out) override;

  private:
    BillboardBatch batch_;
    MaterialRef fallback_;
};

}  // namespace engine
