/*
 * Replaces an object's own drawing with a copy in a shared batch. Creation switches the renderer
 * off; start settles the mesh and materials and asks the manager for a slot, which comes back as
 * meshItem and id. From then on enabling, disabling and the frame updates reach the batch only
 * through that pair, and do nothing while meshItem is empty.
 */
#include "toolkit/mesh/mesh_gpu_instance.h"

#include <cstdio>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/render/render_asset_fields.h"
#include "toolkit/mesh/mesh_creator_manager.h"

namespace Tamsel {

static const auto kRegistration =
    engine::Registrar<MeshGPUInstance>("MeshGPUInstance")
        .field("renderer", &MeshGPUInstance::renderer)
        .field("type", &MeshGPUInstance::type)
        .field("customName", &MeshGPUInstance::customName)
        .field("meshName", &MeshGPUInstance::meshName)
        .field("meshFilter", &MeshGPUInstance::meshFilter)
        .field("mesh", &MeshGPUInstance::mesh, engine::readMeshReference);

namespace {
std::string describe(const glm::vec3& v) {
    char text[96];
    // Text beyond the buffer is cut off but still terminated, so huge coordinates cannot overrun
    // it.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}
}  // namespace

void MeshGPUInstance::SetDefault() {
    renderer = getComponent<engine::Renderer>();
    meshFilter = getComponent<engine::MeshFilter>();
}

engine::Renderer* MeshGPUInstance::OwnRenderer() const {
    if (engine::Renderer* r = renderer.get()) return r;
    return getComponent<engine::Renderer>();
}

std::shared_ptr<const engine::Mesh> MeshGPUInstance::FilterMesh() const {
    const engine::MeshFilter* filter = meshFilter.get();
    if (!filter) filter = getComponent<engine::MeshFilter>();
    if (!filter) return nullptr;
    // A mesh assigned to the filter wins over its built-in primitive.
    return filter->mesh ? filter->mesh : engine::primitiveMesh(filter->primitive);
}

void MeshGPUInstance::onCreate() {
    // Done ahead of registration, so the object is not also drawn by its own renderer.
    if (engine::Renderer* r = OwnRenderer()) r->setEnabled(false);
}

void MeshGPUInstance::onStart() {
    // The filter's mesh replaces the field; the field's own value counts only when the filter
    // yields none.
    if (auto m = FilterMesh()) mesh = std::move(m);
    if (!mesh) {
        engine::Log::error("MeshGPUInstance on \"" + object().name() +
                           "\": no mesh to draw; the copy is not registered");
        return;
    }
    std::vector<engine::MaterialRef> materials;
    if (engine::Renderer* r = OwnRenderer()) materials = r->materials;

    MeshCreatorManager* manager = MeshCreatorManager::Instance();
    if (type == MeshGPUType::Static) {
        id = manager->AddMeshStatic(mesh, std::move(materials), transform(), meshItem);
    } else if (customName) {
        id = manager->AddMesh(mesh, std::move(materials), transform(), meshItem);
    } else {
        id = manager->AddMeshByName(meshName, mesh, std::move(materials), transform(), meshItem);
    }
}

void MeshGPUInstance::onEnable() {
    if (meshItem) meshItem->SetEnable(id, true);
}

void MeshGPUInstance::onDisable() {
    if (meshItem) meshItem->SetEnable(id, false);
}

void MeshGPUInstance::Follow() {
    if (type == MeshGPUType::Dynamic && meshItem) meshItem->Write(id, transform());
}

void MeshGPUInstance::onUpdate() {
    Follow();
}

void MeshGPUInstance::onAfterUpdate() {
    // Repeats the write so that moves made by other objects' updates in the same frame also reach
    // the copy.
    Follow();
}

void MeshGPUInstance::Log() {
    glm::vec3 stored(0);
    // Without a registered copy the stored position is logged as zero.
    if (meshItem && meshItem->Valid(id)) {
        stored = meshItem->position[static_cast<size_t>(id.x)][static_cast<size_t>(id.y)];
    }
    engine::Log::info(describe(stored) + " " + describe(transform().position()));
}

}  // namespace Tamsel
