/*
 * Ties a transform, flags and owned components into one object and offers typed searches over
 * them. Additions go through attach, which takes ownership, while searches return plain pointers
 * that own nothing. The child and parent searches follow the transform links and call getComponent
 * or getComponents on each object they reach. The effective active flag is stored rather than
 * worked out on each query, so changes to the own flag or the parent must lead to
 * refreshActiveInHierarchy.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
class Runtime;

// A named thing in a scene: a transform, flags, and the components that give it behaviour.
// Objects are owned by their scene; everything else refers to them through handles.
class SceneObject : public HandleTarget {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        // Keeps the low five bits, so the layer stays in 0 to 31: 32 becomes 0 and -1 becomes 31.
        layer_ = layer & 31;
        transform_.layerChanged();
    }
    // Name of the template this object was instantiated from (empty for hand-made objects).
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string n) { templateName_ = std::move(n); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;
    bool isDestroyed() const { return destroyed_; }
    bool isPendingDestroy() const { return pendingDestroy_; }

    // Keeps this object (with its whole hierarchy root) alive across scene loads.
    void surviveSceneLoads();

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = makeComponent<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    void addExistingComponent(std::unique_ptr<Component> c) { attach(std::move(c)); }

    // Returns the first match in the order of attachment, or null. The dynamic_cast lets T be a
    // base class of the component, and destroyed components still in the list are passed over.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // Appends to out without clearing it, which lets getComponentsInChildren gather a whole
    // subtree into one vector.
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (c->isDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    // Depth-first over this object and its descendants; inactive objects are skipped unless
    // includeInactive is set.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        // An inactive object ends the search for its whole subtree, since nothing below it can be
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return;
        // An object's own components come before those of its children.
        getComponents(out);
        for (Transform* c : transform_.children()) {
            c->object().getComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        getComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() {
        // Starts at this object, so a match here wins over one on an ancestor. Active flags play
        // no part.
        for (Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->object().getComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    friend class Component;

    void attach(std::unique_ptr<Component> c);
    void onParentChanged();
    void refreshActiveInHierarchy();
    int rootIndex() const;

    // Must not be null: scene() and runtime() dereference it unchecked.
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool activeSelf_ = true;
    // Derived: the own flag combined with the parent's effective flag. Setting it directly would
    // skip the calls to the scene and the components.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    // Declared before components_, so on destruction the components go first, while the transform
    // still exists.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {
// Defined here because the body needs the complete SceneObject. It dereferences object_, which
// attach sets, without a check.
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace engine

// Transform handles need the complete object type; every user of objects gets them.
#include "engine/core/transform_handle.h"
