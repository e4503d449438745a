/*
 * Keeps an object's effective active state, scene and component list in step with its place in the
 * transform tree. Attaching a component and changing the effective state are both reported to the
 * scene first and then passed to the runtime. A change of parent ends in the same refresh as
 * setActive, which works its way down the tree.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Runtime& SceneObject::runtime() const {
    return scene_->runtime();
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    if (destroyed_) return;  // adding to a destroyed object is a caller error; drop it
    // The back pointer is set before the scene and the runtime hear of the component. Moving the
    // unique_ptr leaves the component where it is, so ref stays valid.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->changed(ref);
    runtime().componentAttached(ref);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

// Stops where the effective state is unchanged, because children depend on nothing else here.
// Switching a parent off turns an active child off, but a child already off by its own flag ends
// the walk there.
void SceneObject::refreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->object().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->changed(*this);
    Runtime& r = runtime();
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now && !c.created_) {
            r.createComponent(c);
        } else {
            r.refreshLive(c);
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->object().refreshActiveInHierarchy();
    }
}

void SceneObject::onParentChanged() {
    Transform* p = transform_.parent();
    if (p && &p->object().scene() != scene_)
        scene_->runtime().moveToScene(*this, p->object().scene());
    refreshActiveInHierarchy();
}

void SceneObject::surviveSceneLoads() {
    SceneObject& root = transform_.root()->object();
    Runtime& r = runtime();
    if (&root.scene() != &r.persistentScene()) r.moveToScene(root, r.persistentScene());
}

int SceneObject::rootIndex() const {
    int index = 0;
    for (auto& o : scene_->objects()) {
        // Empty slots, destroyed objects and children take no number: with root A, its child B and
        // root C, C gets 1.
        if (!o || o->destroyed_ || o->transform_.parent()) continue;
        if (o.get() == this) return index;
        ++index;
    }
    return index;
}

}  // namespace engine
