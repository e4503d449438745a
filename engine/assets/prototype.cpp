#include "engine/assets/prototype.h"

#include <typeinfo>

#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
Component* findExactComponent(SceneObject& object, const TypeInfo& type) {
    for (auto& c : object.components()) {
        const Component& component = *c;
        if (!component.isDestroyed() && std::type_index(typeid(component)) == type.type) {
            return c.get();
        }
    }
    return nullptr;
}
}  // namespace

std::string PrototypeNode::displayName() const {
    if (name) return *name;
    return nested ? nested->name() : "Object";
}

std::vector<SceneObject*> Prototype::build(Scene& scene, Transform* parent) const {
    std::vector<SceneObject*> objects(nodes.size(), nullptr);

    // Objects, parents first, with their own values over whatever a nested template set.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const PrototypeNode& node = nodes[i];
        Transform* p = parent;
        if (node.parent >= 0) {
            SceneObject* po = objects[static_cast<size_t>(node.parent)];
            p = po ? &po->transform() : parent;
        }
        Scene& target = p ? p->object().scene() : scene;
        SceneObject* o = node.nested ? node.nested->build(target, p)
                                     : target.createObject(node.displayName(), p);
        if (!o) continue;
        objects[i] = o;
        if (node.name) o->setName(*node.name);
        if (node.tag) o->setTag(*node.tag);
        if (node.layer) o->setLayer(*node.layer);
        Transform& t = o->transform();
        if (node.position) t.setLocalPosition(*node.position);
        if (node.rotation) t.setLocalRotation(*node.rotation);
        if (node.scale) t.setLocalScale(*node.scale);
    }

    // Components: all of them exist before any field is written, so that references between
    // them can be bound. On a nested instance a listed component overrides the one of the
    // same type that the template already has.
    std::vector<int> firstComponent(nodes.size(), 0);
    std::vector<Component*> components;
    for (size_t i = 0; i < nodes.size(); ++i) {
        firstComponent[i] = static_cast<int>(components.size());
        for (const PrototypeComponent& pc : nodes[i].components) {
            Component* c = nullptr;
            if (SceneObject* o = objects[i]) {
                if (nodes[i].nested) c = findExactComponent(*o, *pc.type);
                if (!c) {
                    std::unique_ptr<Component> made = pc.type->create();
                    c = made.get();
                    o->addExistingComponent(std::move(made));
                }
            }
            components.push_back(c);
        }
    }

    Binder binder(
        objects, firstComponent, components,
        [this](const std::string& path, std::string_view reason) { reportOnce(path, reason); });
    size_t k = 0;
    for (const PrototypeNode& node : nodes) {
        for (const PrototypeComponent& pc : node.components) {
            Component* c = components[k++];
            if (!c) continue;
            if (pc.fields) pc.fields(pc.type->fromComponent(c), binder);
            if (pc.enabled) c->setEnabled(*pc.enabled);
        }
    }

    // Last, so that components of inactive objects are created only when they activate.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (objects[i] && nodes[i].active) objects[i]->setActive(*nodes[i].active);
    }
    return objects;
}

void Prototype::reportOnce(const std::string& path, std::string_view reason) const {
    if (reported_.insert(path).second) Log::error(assetErrorLine(file, path, reason));
}

}  // namespace engine
