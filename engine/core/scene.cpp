/*
 * Keeps a scene's objects in a list whose slots go null when an object leaves, so readers test
 * each slot until compact() closes the gaps. Objects enter by createObject or adopt and leave by
 * release. The changed() overloads tell the search cache and move the runtime's structure version
 * together, so searches and caches of the scene's shape both learn of a change.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject* Scene::createObject(std::string name, Transform* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    // The pointer stays good when the list grows, as only the owning pointers move.
    SceneObject* raw = o.get();
    objects_.push_back(std::move(o));
    // Nothing to search for on it yet; only its shape is new.
    runtime_->structureChanged();
    if (parent) raw->transform().setParent(parent, false);
    return raw;
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o && !o->isDestroyed() && !o->transform().parent()) out.push_back(o.get());
    }
    return out;
}

size_t Scene::liveObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](auto& o) { return o && !o->isDestroyed(); }));
}

SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_) {
        if (o && !o->isDestroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
    }
    return nullptr;
}

// Gives null when the object is not in this scene, which callers test before passing ownership on.
std::unique_ptr<SceneObject> Scene::release(SceneObject* o) {
    for (auto& slot : objects_) {
        if (slot.get() != o) continue;
        // A destroyed object has already told the searches it is gone.
        if (!o->isDestroyed()) changed(*o);
        return std::move(slot);  // leaves a null slot; compact() drops it
    }
    return nullptr;
}

void Scene::adopt(std::unique_ptr<SceneObject> o) {
    // The object must point to its new scene before the searches hear of it.
    o->scene_ = this;
    objects_.push_back(std::move(o));
    changed(*objects_.back());
}

void Scene::compact() {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void Scene::changed(const Component& c) {
    searches_.changed(c);
    runtime_->structureChanged();
}

void Scene::changed(const SceneObject& o) {
    searches_.changed(o);
    runtime_->structureChanged();
}

}  // namespace engine
