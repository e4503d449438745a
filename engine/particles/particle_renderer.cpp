/*
 * Gathers the live particles of the system on the same object into a billboard batch and draws
 * them with one material. Nothing is drawn when there is no system or no particle.
 */
#include "engine/particles/particle_renderer.h"

#include "engine/assets/registrar.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_asset_fields.h"

namespace engine {

namespace {
const auto kRegistration = Registrar<ParticleRenderer>("ParticleRenderer")
                               .field("materials", &ParticleRenderer::materials, readMaterialList);
}  // namespace

void ParticleRenderer::collect(DrawList& out) {
    const ParticleSystem* system = getComponent<ParticleSystem>();
    if (!system || system->particleCount() == 0) return;
    const Material* material = sharedMaterial();
    if (!material) {
        // Created once and kept, but recoloured on every call so that edits to the start colour
        // show.
        if (!fallback_) fallback_ = std::make_shared<Material>("Particle", ShaderKind::Unlit);
        fallback_->color = system->main.startColor;
        material = fallback_.get();
    }
    batch_.begin(runtime());
    for (const Particle& p : system->particles()) batch_.add(p.position, p.size);
    batch_.draw(out, material);
}

}  // namespace engine
