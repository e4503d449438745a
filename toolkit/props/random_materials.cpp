/*
 * Swaps one entry of a renderer's material list for a random pick at start-up. A missing renderer
 * or an index outside its slots ends this silently, while an empty choice list is logged.
 */
#include "toolkit/props/random_materials.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/render/render_asset_fields.h"
#include "toolkit/core/random_extensions.h"

namespace Tamsel {

static const auto kRegistration =
    engine::Registrar<RandomMaterals>("RandomMaterals")
        .field("materials", &RandomMaterals::materials, engine::readMaterialList)
        .field("renderer", &RandomMaterals::renderer)
        .field("index", &RandomMaterals::index);

void RandomMaterals::onStart() {
    engine::Renderer* r = renderer.get();
    if (!r || index < 0 || index >= static_cast<int>(r->materials.size())) return;
    if (materials.empty()) {
        engine::Log::error("RandomMaterals on \"" + object().name() +
                           "\": no materials to choose from; the renderer keeps its own");
        return;
    }
    // The list is copied, changed and assigned back whole. With three slots and index 1, slots 0
    // and 2 keep their materials.
    std::vector<engine::MaterialRef> changed = r->materials;
    changed[static_cast<size_t>(index)] = TamselExtensions::Rand(materials);
    r->materials = std::move(changed);
}

}  // namespace Tamsel
