/*
 * Offers two separate steps for making a path: SetPoints replaces the children with fresh points,
 * and Build lays the path through wherever the children stand. SetPoints does not touch the path,
 * so Build has to follow once the points are placed.
 */
#include "toolkit/props/path_builder.h"

#include <vector>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/props/target_pose.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<PathBuilder>("PathBuilder")
                                      .field("pathComponent", &PathBuilder::pathComponent)
                                      .field("points", &PathBuilder::points);

namespace {
void warnInRed(std::string_view text) {
    engine::Log::warning(TamselStringExtensions::AddColor(text, glm::vec3(1, 0, 0)));
}
}  // namespace

void PathBuilder::Build() {
    engine::BezierPathComponent* path = getComponent<engine::BezierPathComponent>();
    if (!path) path = object().addComponent<engine::BezierPathComponent>();
    pathComponent = path;
    engine::Transform& t = transform();
    if (t.childCount() == 0) {
        // Nothing to lay a path through: the path the object has stays as it is.
        warnInRed("No point in child");
        return;
    }

    // World positions are saved before the object moves, because moving a parent carries its
    // children along. With the object at x 5 and a child at x 7, the move to the origin drags the
    // child to x 2, and the loop below puts it back at 7.
    std::vector<engine::Vec3> world;
    world.reserve(static_cast<size_t>(t.childCount()));
    for (engine::Transform* c : t.children()) world.push_back(c->position());

    t.setPosition(engine::Vec3(0));
    std::vector<engine::Vec3> anchors;
    anchors.reserve(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        t.children()[i]->setPosition(world[i]);
        // The path lives in the object's space; at the origin, unturned and unscaled, that is
        // the world itself.
        anchors.push_back(t.inverseTransformPoint(world[i]));
    }
    path->setPath(engine::BezierPath(std::move(anchors), false));
}

void PathBuilder::SetPoints() {
    engine::Transform& t = transform();
    // The loop below ends when childCount reaches zero, so the children must go at once; a
    // deferred destroy would leave the count unchanged and the loop would not end.
    engine::Runtime& rt = runtime();
    while (t.childCount() > 0) rt.destroyImmediate(&t.children().back()->object());

    // One point draws the warning but is still created. Zero or less leaves the object without
    // children, since the old ones are already gone.
    if (points <= 1) warnInRed("Points less 2");
    if (points <= 0) return;
    for (int i = 0; i < points; ++i) rt.createObject("Point", &t)->addComponent<TargetPose>();
}

}  // namespace Tamsel
