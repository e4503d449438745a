#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Runtime;

// Owns its objects in creation order. Searches skip destroyed and inactive objects.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    // Objects in creation order, including the ones pending destruction.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> rootObjects() const;
    size_t liveObjectCount() const;

    // First active object with this name.
    SceneObject* find(std::string_view name) const;
    template <class T>
    T* findFirst() const {
        for (auto& o : objects_) {
            if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
            if (T* c = o->getComponent<T>()) {
                if (c->enabled()) return c;
            }
        }
        return nullptr;
    }
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || o->isDestroyed()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            o->getComponents(out);
        }
    }

private:
    friend class Runtime;
    friend class SceneObject;
    std::unique_ptr<SceneObject> release(SceneObject* o);
    void adopt(std::unique_ptr<SceneObject> o);
    void compact();

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
