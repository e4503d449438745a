/*
 * Builds the room for the character benchmarks as a scene of its own. The layout is turned into
 * JSON text for the floor and blocks, and that text is compiled and instantiated like any other
 * template. Hunters, the joystick with its controller and the players are then added by the
 * scene's build callback, which has to run before the joystick can be returned.
 */
#include "crowd_scene.h"

#include <cstdio>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/input/on_screen_joystick.h"
#include "game/character/character_rig.h"
#include "game/movement/easy_character_controller.h"

namespace bench {
namespace {

std::string vec(const engine::Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%g, %g, %g]", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

// The size goes into the transform's scale, and the collider is written without fields of its own.
std::string box(const char* name, const engine::Vec3& center, const engine::Vec3& size) {
    return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + vec(center) +
           R"(, "scale": )" + vec(size) + R"(}, "components": [{"type": "BoxCollider"}]})";
}

// The room as a template: its boxes are static geometry for the navigation bake.
std::string roomJson(const CrowdLayout& layout) {
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0, the level the
    // layout's heights are measured from.
    std::string children = box("Floor", {0, -0.5f, 0}, {layout.floorWidth, 1, layout.floorDepth});
    for (const CrowdLayout::Block& b : layout.blocks)
        children += ", " + box("Block", b.center, b.size);
    return R"({"name": "Room", "components": [{"type": "LevelNavigation"}], "children": [)" +
           children + "]}";
}

}  // namespace

engine::OnScreenJoystick& LoadCrowd(engine::Runtime& rt, const CrowdLayout& layout) {
    rt.system<engine::Assets>().setRoot(BENCH_ASSETS_DIR);
    CharacterRig::SetUpLayers(rt);
    // The callback holds its own copy of the layout, so the caller's need not outlive this call,
    // but it refers to the runtime itself.
    rt.setBuildList({{"Crowd", "", [&rt, layout](engine::Scene&) {
                          auto& assets = rt.system<engine::Assets>();
                          auto room = assets.templateFromText(roomJson(layout), "crowd.json");
                          engine::SceneObject* r = room->instantiate(rt);
                          auto hunter = assets.loadTemplate("templates/hunter.json");
                          // Hunters become children of the room, whereas the players below are
                          // instantiated without a parent.
                          for (const engine::Vec3& at : layout.hunters)
                              hunter->instantiate(rt, at, engine::identityQuat(), &r->transform());
                          engine::SceneObject* driver = rt.createObject("InputDriver");
                          auto* stick =
                              rt.createObject("Joystick")->addComponent<engine::OnScreenJoystick>();
                          driver->addComponent<EasyCharacterController>()->joystick = stick;
                          auto player = assets.loadTemplate("templates/player.json");
                          for (const engine::Vec3& at : layout.players)
                              player->instantiate(rt, at, engine::identityQuat());
                      }}});
    rt.loadSceneNow(0);
    // The joystick exists only once the load above has run the callback, and the reference is good
    // only while that scene's object lives.
    return *rt.findFirst<engine::OnScreenJoystick>();
}

}  // namespace bench
