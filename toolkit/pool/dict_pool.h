#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"
#include "toolkit/pool/recycle_queue.h"

namespace Tamsel {

// The scene's keyed object pool: objects made from templates are handed out and taken back
// instead of being instantiated and destroyed. Everything is keyed by the tag, the template's
// name: a handed-out object is renamed to its tag, and its name finds its queue on return,
// so two templates with the same name share one queue. The pool never destroys an object.
class DictPool : public engine::Component {
  public:
    struct Pool {
        std::string tag;
        engine::AssetRef<engine::ObjectTemplate> objectTemplate;
    };
    using ObjectList = std::vector<engine::Handle<engine::SceneObject>>;

    // The pool callers use: set when a pool is created, the last one created wins.
    static inline engine::Handle<DictPool> instance;
    // The instance, or nothing with an error naming the caller: a scene that pools needs
    // one DictPool.
    static DictPool* Require(std::string_view caller);

    // Pools known by their template; searched first for a template's tag. Nothing adds to
    // it on its own: the tag alone decides the queues.
    std::vector<Pool> pools;
    // Objects handed out with tracking, per tag.
    std::unordered_map<std::string, ObjectList> inUsing;
    // Idle objects per tag, oldest first.
    std::unordered_map<std::string, RecycleQueue> recycle;

    void onCreate() override;

    // An object of the template: the oldest idle one of its tag, else a new instance (under
    // parent, or at the scene root). It is named after the tag, tracked when asked, told it
    // is in use while still inactive, then given the active flag.
    engine::SceneObject* Create(const engine::ObjectTemplate& objectTemplate,
                                engine::Transform* parent = nullptr, bool _inUsing = false,
                                bool active = true);
    // The same for a template field; nothing (with an error) when the field is empty.
    engine::SceneObject* Create(const engine::AssetRef<engine::ObjectTemplate>& objectTemplate,
                                engine::Transform* parent = nullptr, bool _inUsing = false,
                                bool active = true);

    // Takes an object back under its current name: deactivated, untracked when asked, moved
    // under the pool when asked, and queued once however often it is returned.
    void Destroy(engine::SceneObject* target, bool move = false, bool _inUsing = false);
    void Destroy(const std::vector<engine::SceneObject*>& targets, bool move = false,
                 bool _inUsing = false);
    void Destroy(const ObjectList& targets, bool move = false, bool _inUsing = false);
    void Destroy(const std::vector<engine::Transform*>& targets, bool move = false,
                 bool _inUsing = false);

    // The tracked in-use list of the object's (or template's) name; made empty when missing.
    ObjectList& InUsing(const engine::SceneObject& target) { return GetInUsing(target.name()); }
    ObjectList& InUsing(const engine::ObjectTemplate& target) { return GetInUsing(target.name()); }

  private:
    ObjectList& GetInUsing(const std::string& tag);
    RecycleQueue& GetRecycle(const std::string& tag);
    // The tag of a template: its registered pool's, else its own name.
    const std::string& GetPool(const engine::ObjectTemplate& objectTemplate) const;
    engine::SceneObject* TakeIdle(RecycleQueue& queue, const engine::ObjectTemplate& objectTemplate,
                                  engine::Transform* parent);
};

}  // namespace Tamsel
