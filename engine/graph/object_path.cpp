/*
 * Resolves a slash-separated path of object names to an object that is not destroyed, walking down
 * the transform hierarchy. The path is cut into names, the first name of an absolute path picks a
 * starting object, and each further name picks a direct child of the last match. The walk stops
 * with null at the first name that has no match.
 */
#include "engine/graph/object_path.h"

#include <vector>

#include "engine/core/runtime.h"

namespace engine::graph {

namespace {

std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        // Without a further slash the end of the path acts as one, which also moves start past the
        // end and stops the loop.
        if (slash == std::string_view::npos) slash = path.size();
        // Empty pieces are dropped, so "/A//B/" gives "A" and "B".
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

SceneObject* childNamed(SceneObject& parent, std::string_view name) {
    for (Transform* c : parent.transform().children()) {
        if (!c->object().isDestroyed() && c->object().name() == name) return &c->object();
    }
    return nullptr;
}

SceneObject* rootNamed(const Scene& scene, std::string_view name) {
    for (SceneObject* o : scene.rootObjects()) {
        if (!o->isDestroyed() && o->name() == name) return o;
    }
    return nullptr;
}

SceneObject* anyNamed(const Scene& scene, std::string_view name) {
    for (const auto& o : scene.objects()) {
        if (o && !o->isDestroyed() && o->name() == name) return o.get();
    }
    return nullptr;
}

}  // namespace

SceneObject* findObjectByPath(SceneObject& from, std::string_view path) {
    bool relative = path.starts_with("./");
    std::vector<std::string_view> parts = split(relative ? path.substr(2) : path);
    // "./" alone names `from` itself, while "" and "/" find nothing.
    if (parts.empty()) return relative ? &from : nullptr;

    SceneObject* at = nullptr;
    size_t next = 0;
    if (relative) {
        at = &from;
    } else {
        const Scene& own = from.scene();
        const Scene& kept = from.runtime().persistentScene();
        // Roots of both scenes come before deeper objects of either, so a kept root wins over a
        // nested object in from's own scene.
        at = rootNamed(own, parts[0]);
        if (!at) at = rootNamed(kept, parts[0]);
        if (!at) at = anyNamed(own, parts[0]);
        if (!at) at = anyNamed(kept, parts[0]);
        next = 1;
    }
    // Only the first match of a name is followed: with two children "A" where only the second
    // holds "B", "A/B" finds nothing.
    for (; at && next < parts.size(); ++next) at = childNamed(*at, parts[next]);
    return at;
}

}  // namespace engine::graph
