#pragma once
#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/scene_search_cache.h"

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
    // The first enabled component of a type on an active object, in object order (an object
    // whose first one is disabled is passed over).
    template <class T>
    T* findFirst() const {
        using Kind = SceneSearchCache::Kind;
        const size_t slot = SceneSearchCache::slotOf<T>();
        const std::vector<void*>* hit = searches_.current(slot, Kind::First);
        if (!hit) {
            std::vector<void*>& items =
                searches_.refill(slot, Kind::First, &SceneSearchCache::holds<T>);
            if (T* c = walkFirst<T>()) items.push_back(c);
            hit = &items;
        }
        T* found = hit->empty() ? nullptr : static_cast<T*>(hit->front());
        assert(found == walkFirst<T>() && "a scene change did not invalidate the search cache");
        return found;
    }
    // Every component of a type, in object order; inactive objects only when asked.
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        const std::vector<void*>& items = cachedAll<T>(includeInactive);
        for (void* c : items) out.push_back(static_cast<T*>(c));
    }
    // The first component of a type on an active object (in object order, enabled or not)
    // that `pred` accepts, without copying the list: `pred` must only read, and search
    // nothing itself.
    template <class T, class Pred>
    T* findWhere(Pred pred) const {
        for (void* c : cachedAll<T>(false)) {
            if (pred(static_cast<T*>(c))) return static_cast<T*>(c);
        }
        return nullptr;
    }

  private:
    friend class Runtime;
    friend class SceneObject;
    friend class Component;
    std::unique_ptr<SceneObject> release(SceneObject* o);
    void adopt(std::unique_ptr<SceneObject> o);
    void compact();
    // Something that searches may find has changed: a component added, destroyed, enabled or
    // disabled; an object activated, deactivated, added or taken away (with what it holds).
    void changed(const Component& c);
    void changed(const SceneObject& o);

    template <class T>
    const std::vector<void*>& cachedAll(bool includeInactive) const {
        using Kind = SceneSearchCache::Kind;
        const size_t slot = SceneSearchCache::slotOf<T>();
        const Kind kind = includeInactive ? Kind::All : Kind::Active;
        const std::vector<void*>* hit = searches_.current(slot, kind);
        if (!hit) {
            std::vector<T*> found;
            walkAll(found, includeInactive);
            std::vector<void*>& items = searches_.refill(slot, kind, &SceneSearchCache::holds<T>);
            for (T* c : found) items.push_back(c);
            hit = &items;
        }
#ifndef NDEBUG
        std::vector<T*> fresh;
        walkAll(fresh, includeInactive);
        assert(std::equal(fresh.begin(), fresh.end(), hit->begin(), hit->end()) &&
               "a scene change did not invalidate the search cache");
#endif
        return *hit;
    }
    template <class T>
    T* walkFirst() const {
        for (auto& o : objects_) {
            if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
            if (T* c = o->getComponent<T>()) {
                if (c->enabled()) return c;
            }
        }
        return nullptr;
    }
    template <class T>
    void walkAll(std::vector<T*>& out, bool includeInactive) const {
        for (auto& o : objects_) {
            if (!o || o->isDestroyed()) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            o->getComponents(out);
        }
    }

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable SceneSearchCache searches_;
};

}  // namespace engine
