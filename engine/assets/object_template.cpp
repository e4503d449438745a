/*
 * Stamps copies of a compiled prototype into a scene. Both instantiate overloads end in build,
 * which makes the objects and labels the root; the layers around it add the creation batch, the
 * name suffix and the world pose.
 */
#include "engine/assets/object_template.h"

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)) {
    prototype_.file = path_;
}

SceneObject* ObjectTemplate::build(Scene& scene, Transform* parent) const {
    std::vector<SceneObject*> objects = prototype_.build(scene, parent);
    SceneObject* root = objects.empty() ? nullptr : objects.front();
    // If the root node is itself a nested instance, its own build has already set the inner
    // template's name, and this replaces it.
    if (root) root->setTemplateName(name_);
    return root;
}

SceneObject* ObjectTemplate::instantiate(Runtime& runtime, Transform* parent) const {
    Scene& scene = parent ? parent->object().scene() : runtime.activeScene();
    Runtime::CreationBatch batch(runtime);
    SceneObject* root = build(scene, parent);
    if (root) {
        const Assets* assets = runtime.findSystem<Assets>();
        if (assets && !assets->instanceSuffix().empty()) {
            root->setName(root->name() + assets->instanceSuffix());
        }
    }
    return root;
}

SceneObject* ObjectTemplate::instantiate(Runtime& runtime, const Vec3& position,
                                         const Quat& rotation, Transform* parent) const {
    // The other overload's batch closes first, but creation waits for this outer one.
    Runtime::CreationBatch batch(runtime);  // the pose is set before anything is created
    SceneObject* root = instantiate(runtime, parent);
    if (root) root->transform().setPositionAndRotation(position, rotation);
    return root;
}

}  // namespace engine
