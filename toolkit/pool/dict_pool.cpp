/*
 * Hands out and takes back scene objects through one idle queue per tag. Create finds the
 * template's tag, takes an idle object or instantiates one, and names it after the tag; Destroy
 * reads that name to find the queue again. An object renamed while in use would therefore return
 * to another queue. Tracking in inUsing is optional and independent of the idle queues, so a
 * caller that tracks on Create should pass the same flag to Destroy.
 */
#include "toolkit/pool/dict_pool.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/pool/easy_pool.h"

namespace Tamsel {

namespace {
// Registers no fields, so pools is not filled from level data through this registration.
const auto kDictPool = engine::Registrar<DictPool>("DictPool");
}  // namespace

DictPool* DictPool::Require(std::string_view caller) {
    // The handle is read on each call, so callers should ask again and not store the pointer for
    // long.
    if (DictPool* pool = instance.get()) return pool;
    std::string line(caller);
    line += ": there is no DictPool in the scene";
    engine::Log::error(line);
    return nullptr;
}

void DictPool::onCreate() {
    pools.clear();
    instance = this;
}

// Adds an empty list on first use of a tag. References to values in an unordered_map survive
// rehashing, so the result stays valid when other tags are added.
DictPool::ObjectList& DictPool::GetInUsing(const std::string& tag) {
    return inUsing.try_emplace(tag).first->second;
}

RecycleQueue& DictPool::GetRecycle(const std::string& tag) {
    return recycle.try_emplace(tag).first->second;
}

// Matches by the template's address, not its name: a template registered with tag "a" gives "a"
// whatever it is called. The result refers to a string owned by the pool entry or by the template,
// so neither may go away while it is in use.
const std::string& DictPool::GetPool(const engine::ObjectTemplate& objectTemplate) const {
    for (const Pool& p : pools) {
        if (p.objectTemplate.get() == &objectTemplate) return p.tag;
    }
    return objectTemplate.name();
}

engine::SceneObject* DictPool::TakeIdle(RecycleQueue& queue,
                                        const engine::ObjectTemplate& objectTemplate,
                                        engine::Transform* parent) {
    // Takes out one entry only. If the oldest of two idle objects is gone, its empty slot is
    // dropped, a new object is made, and the second stays queued for the next call.
    engine::SceneObject* object = queue.pop();
    // An idle object destroyed meanwhile (or about to be) counts as none.
    if (object && object->isPendingDestroy()) object = nullptr;
    if (!object) return objectTemplate.instantiate(runtime(), parent);
    // Without a parent, a reused object stays wherever it was left, which may be under the pool.
    if (parent) object->transform().setParent(parent, true);
    return object;
}

engine::SceneObject* DictPool::Create(const engine::ObjectTemplate& objectTemplate,
                                      engine::Transform* parent, bool _inUsing, bool active) {
    const std::string& tag = GetPool(objectTemplate);
    engine::SceneObject* object = TakeIdle(GetRecycle(tag), objectTemplate, parent);
    if (!object) return nullptr;
    // Reused objects already bear their tag; comparing first keeps the steady state free of
    // string copies.
    if (object->name() != tag) object->setName(tag);
    if (_inUsing) GetInUsing(tag).push_back(object);
    // The hook runs before activation so that the object can reset itself before its active state
    // is set. By now it already has its name and its place in the tracked list.
    if (auto* hook = object->getComponent<IEasyPool>()) hook->OnObjectUsing();
    object->setActive(active);
    return object;
}

engine::SceneObject* DictPool::Create(
    const engine::AssetRef<engine::ObjectTemplate>& objectTemplate, engine::Transform* parent,
    bool _inUsing, bool active) {
    if (!objectTemplate) {
        engine::Log::error("DictPool.Create on \"" + object().name() + "\": no template given");
        return nullptr;
    }
    return Create(*objectTemplate, parent, _inUsing, active);
}

void DictPool::Destroy(engine::SceneObject* target, bool move, bool _inUsing) {
    if (!target || target->isDestroyed()) {
        engine::Log::warning("DictPool.Destroy: the object is already gone");
        return;
    }
    // A reference to the object's own name, used for both lookups below.
    const std::string& tag = target->name();
    RecycleQueue& queue = GetRecycle(tag);
    target->setActive(false);
    if (_inUsing) {
        ObjectList& list = GetInUsing(tag);
        auto it = std::find(list.begin(), list.end(), target);
        // Removes the first match only; an object that was never tracked is no error.
        if (it != list.end()) list.erase(it);
    }
    if (move) target->transform().setParent(&transform(), true);
    // A repeated return stops here, so the hook does not run twice and the queue holds no
    // duplicate, which could hand one object to two users. The deactivation, untracking and move
    // above have still been carried out.
    if (queue.contains(target)) return;
    if (auto* hook = target->getComponent<IEasyPool>()) hook->OnObjectRecycle();
    queue.push(target);
}

void DictPool::Destroy(const std::vector<engine::SceneObject*>& targets, bool move, bool _inUsing) {
    for (engine::SceneObject* t : targets) Destroy(t, move, _inUsing);
}

void DictPool::Destroy(const ObjectList& targets, bool move, bool _inUsing) {
    // A tracked list may be the very list a return edits: walk a copy.
    ObjectList copy = targets;
    // Gone entries are skipped silently here, whereas the overloads taking raw pointers pass null
    // on and log a warning for it.
    for (const auto& t : copy) {
        // Entries whose object is gone count as none.
        if (engine::SceneObject* o = t.get()) Destroy(o, move, _inUsing);
    }
}

void DictPool::Destroy(const std::vector<engine::Transform*>& targets, bool move, bool _inUsing) {
    // A null transform is forwarded as a null object, so it is reported and the rest of the list
    // is still processed.
    for (engine::Transform* t : targets) Destroy(t ? &t->object() : nullptr, move, _inUsing);
}

}  // namespace Tamsel
