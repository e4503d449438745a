#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "toolkit/mesh/mesh_creator_manager.h"
#include "toolkit/mesh/mesh_gpu_instance.h"

namespace instancing_test {

using namespace engine;
using namespace Tamsel;

// A unit box named `name`, its triangles split over `subMeshes` sub-meshes.
inline std::shared_ptr<const Mesh> boxMesh(const std::string& name, int subMeshes = 1) {
    auto mesh = std::make_shared<Mesh>(makeBox(Vec3(1)));
    mesh->name = name;
    const uint32_t triangles = static_cast<uint32_t>(mesh->indices.size() / 3);
    const uint32_t share = triangles / static_cast<uint32_t>(subMeshes);
    for (int s = 0; s < subMeshes; ++s) {
        const uint32_t first = share * static_cast<uint32_t>(s) * 3;
        const uint32_t count =
            (s == subMeshes - 1 ? triangles - share * static_cast<uint32_t>(s) : share) * 3;
        mesh->subMeshes.push_back({first, count});
    }
    return mesh;
}

inline MaterialRef material(const std::string& name) {
    return std::make_shared<Material>(name);
}

// A headless runtime with a camera high above the area x, z in [0, 10], looking down on it,
// so that every copy placed there is drawn and counted by the null backend.
struct InstancingScene {
    InstancingScene() {
        SceneObject* cam = rt.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        cam->transform().setPosition({5, 40, 5});
        cam->transform().lookAt({5, 0, 5.01f});
        rt.system<RenderSystem>().countHeadlessDraws();
    }

    // An object drawn by its own renderer that hands itself to the instancing manager.
    MeshGPUInstance* copy(const std::shared_ptr<const Mesh>& mesh,
                          std::vector<MaterialRef> materials, Vec3 position,
                          MeshGPUType type = MeshGPUType::Dynamic, bool customName = true,
                          const std::string& meshName = {}) {
        SceneObject* o = rt.createObject("Copy");
        o->transform().setPosition(position);
        o->addComponent<MeshFilter>()->mesh = mesh;
        o->addComponent<MeshRenderer>()->materials = std::move(materials);
        auto* instance = o->addComponent<MeshGPUInstance>();
        instance->type = type;
        instance->customName = customName;
        instance->meshName = meshName;
        return instance;
    }

    const RenderStats& frame() {
        rt.frame(1.0f / 60);
        return rt.system<RenderSystem>().lastFrameStats();
    }
    MeshCreatorManager& manager() { return *MeshCreatorManager::Instance(); }

    Runtime rt;
};

// Scale along each axis of an instance matrix.
inline Vec3 matrixScale(const glm::mat4& m) {
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

}  // namespace instancing_test
