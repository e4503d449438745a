/*
 * Sets up a small level in code and loads it: gold pieces in a row, a carrier with a bag, two pads
 * with gates, and a counter on a canvas. buildCarryScene() puts populateCarry() into the runtime's
 * build list and loads that entry. Parts are linked by pointer as they are made, so the counter
 * has to exist before the bag, and the pads before the walker's route. Gold pieces and pads both
 * hold a mask of the carrier's layer.
 */
#include "examples/carry/carry_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "examples/carry/carry_looks.h"
#include "examples/carry/carry_props.h"
#include "examples/carry/carry_walker.h"
#include "examples/showcase/ui_elements.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/carry/gold/gold_item.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/unlock/unlock_area.h"

namespace Tamsel::showcase {

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr const char* kSceneName = "carry";
// Objects take the layer number, masks take its bit: 9 becomes 1u << 9 = 512, and ground layer 0
// becomes 1.
constexpr int kCarrierLayer = 9;
constexpr int kGroundLayer = 0;
// The two gates ask for 10 each, 20 together, which is below the 24 pieces laid out.
constexpr int kGoldPieces = 24;
constexpr int kAreaPrice = 10;

void floor(engine::Scene& scene) {
    SceneObject* f = scene.createObject("Floor");
    // The box is 1 high, so its top face lies at -0.5 + 0.5 = 0, the ground height the other
    // positions count from.
    f->transform().setPosition({0, -0.5f, 0});
    f->transform().setLocalScale({60, 1, 30});
    f->addComponent<engine::BoxCollider>();
    addLook(*f, "Box", {0.35f, 0.55f, 0.35f, 1});
}

GoldItem* goldPiece(engine::Scene& scene, int index, const Vec3& at) {
    SceneObject* o = scene.createObject("Gold" + std::to_string(index));
    o->transform().setPosition(at);
    o->transform().setLocalScale(Vec3(0.3f));
    o->addComponent<engine::RigidBody>();
    o->addComponent<engine::SphereCollider>();
    addLook(*o, "Sphere", {1, 0.8f, 0.1f, 1});
    auto* g = o->addComponent<GoldItem>();
    g->layer = 1u << kCarrierLayer;
    g->GroundLayers = 1u << kGroundLayer;
    g->size = {0, 0.3f, 0.3f};
    g->rotationX = 20;
    g->curve = engine::Curve::linear(0.2f, 1);
    g->SetDefault();
    return g;
}

// A trigger pad with a gate beyond it; the pad takes the gate's price.
UnlockArea* unlockArea(engine::Scene& scene, const std::string& name, const Vec3& at,
                       const engine::Color& look) {
    SceneObject* gate = scene.createObject(name + "Gate");
    // The pad reaches 1.5 from its centre and the gate's near face is at 2.5 - 0.15 = 2.35, which
    // leaves a gap of 0.85. At y 1 and 2 high, the gate stands on the ground.
    gate->transform().setPosition(at + Vec3(0, 1, 2.5f));
    gate->transform().setLocalScale({3, 2, 0.3f});
    addLook(*gate, "Box", look);
    gate->addComponent<ShowcaseGate>()->price = kAreaPrice;

    SceneObject* pad = scene.createObject(name);
    pad->transform().setPosition(at);
    pad->transform().setLocalScale({3, 0.2f, 3});
    auto* box = pad->addComponent<engine::BoxCollider>();
    box->setTrigger(true);
    // The pad's scale applies to the collider too: 10 * 0.2 makes the trigger 2 high, from -1 to 1
    // around the flat pad, so it reaches the carrier's centre at y 0.6.
    box->setSize({1, 10, 1});
    addLook(*pad, "Box", look);
    auto* area = pad->addComponent<UnlockArea>();
    area->layer = 1u << kCarrierLayer;
    // The area gets only a transform; the price and the unlocking belong to the ShowcaseGate on
    // that same object.
    area->unlockTarget = &gate->transform();
    return area;
}

CarryWalker* carrier(engine::Scene& scene, BagCounter* counter) {
    SceneObject* c = scene.createObject("Carrier");
    c->setLayer(kCarrierLayer);
    // Starts 3 units before the first gold piece at x -11. The height equals the sphere's radius
    // of 0.6, so the carrier just touches the floor.
    c->transform().setPosition({-14, 0.6f, 0});
    c->addComponent<engine::RigidBody>()->setKinematic(true);
    c->addComponent<engine::SphereCollider>()->setRadius(0.6f);
    addLook(*c, "Capsule", {0.2f, 0.4f, 0.9f, 1});
    auto* walker = c->addComponent<CarryWalker>();

    SceneObject* b = scene.createObject("Bag", &c->transform());
    b->transform().setLocalPosition({0, 0.8f, -0.6f});
    auto* bag = b->addComponent<GoldBag>();
    bag->UI = &counter->transform();
    walker->bag = bag;
    return walker;
}

// A view over the whole walk, from the carrier's side of the floor.
void stage(engine::Scene& scene) {
    SceneObject* cam = scene.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->farClip = 200;
    cam->transform().setPosition({0, 20, 19});
    cam->transform().lookAt({0, 0, -3});
    SceneObject* sun = scene.createObject("Sun");
    sun->transform().setEulerAngles({55, -30, 0});
    sun->addComponent<engine::Light>();
}

BagCounter* counter(engine::Scene& scene) {
    SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    canvas->addComponent<engine::ui::CanvasScaler>()->referenceResolution = {1080, 1920};
    auto* text = uiElement<engine::ui::Text>("BagCount", canvas->transform(),
                                             {{0.5f, 1}, {0, -120}, {400, 120}});
    // Reads 0 until the first BagCountChange() replaces it.
    text->text.assign(1, '0');
    text->fontSize = 72;
    text->color = {1, 0.85f, 0.2f, 1};
    text->alignment = engine::ui::TextAlignment::MiddleCenter;
    auto* c = text->object().addComponent<BagCounter>();
    c->text = text;
    return c;
}

}  // namespace

void populateCarry(engine::Scene& scene) {
    scene.createObject("DictPool")->addComponent<DictPool>();
    stage(scene);
    floor(scene);

    for (int i = 0; i < kGoldPieces; ++i) {
        // The pieces run from x -11 to -11 + 0.8 * 23 = 7.4, which ends short of the first pad's
        // edge at 12 - 1.5 = 10.5.
        goldPiece(scene, i, {-11.0f + 0.8f * static_cast<float>(i), 0.4f, 0});
    }

    UnlockArea* first = unlockArea(scene, "AreaA", {12, 0, 0}, {0.8f, 0.3f, 0.2f, 1});
    UnlockArea* second = unlockArea(scene, "AreaB", {12, 0, -6}, {0.6f, 0.2f, 0.7f, 1});
    first->nextArea = second;
    // The next area waits, hidden, until the first is paid.
    second->object().setActive(false);

    CarryWalker* walker = carrier(scene, counter(scene));
    // Each stop pairs a place with an area, and the last has none. The first two places repeat the
    // pads' positions, so a pad that moves needs its stop changed as well.
    walker->route = {{{12, 0, 0}, first}, {{12, 0, -6}, second}, {{0, 0, -6}, {}}};
    walker->joystick = scene.createObject("Joystick")->addComponent<engine::OnScreenJoystick>();
}

}  // namespace Tamsel::showcase

bool buildCarryScene(engine::Runtime& runtime) {
    std::vector<engine::SceneEntry> list = runtime.buildList();
    // Looking for the name first means that a second call reuses the entry and its index instead
    // of adding a duplicate.
    auto it = std::find_if(list.begin(), list.end(), [](const engine::SceneEntry& e) {
        return e.name == Tamsel::showcase::kSceneName;
    });
    if (it == list.end()) {
        list.push_back({Tamsel::showcase::kSceneName, "", Tamsel::showcase::populateCarry});
        // push_back can move the list's storage and leave the old iterator dangling, so it is
        // taken again.
        it = std::prev(list.end());
    }
    // Worked out before the list is moved away on the next line.
    const int index = static_cast<int>(it - list.begin());
    runtime.setBuildList(std::move(list));
    runtime.loadSceneNow(index);
    return true;
}
