/*
 * Fills a scene with many drawn copies and a handful of moving props, then ties a slider to a
 * crate spawner. The stage, grass, pillars, props, cart loop and UI are built first and do not
 * depend on the crate template. Only then is the template loaded, and the slider and label
 * returned by buildUi are handed to the spawner. If loading fails, the rest of the scene stays and
 * the function returns false.
 */
#include "examples/instancing/instancing_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/path/bezier_path_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/jobs/xorshift32.h"
#include "toolkit/mesh/mesh_creator_manager.h"
#include "toolkit/mesh/mesh_gpu_instance.h"
#include "toolkit/props/floating_stuff.h"
#include "toolkit/props/path_new_follower.h"
#include "toolkit/props/roataion_yoyo.h"
#include "toolkit/props/rotate_self.h"
#include "toolkit/props/test_multi_objects.h"

namespace Tamsel {

namespace {

using engine::Color;
using engine::MaterialRef;
using engine::PrimitiveType;
using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kCrateTemplate = "showcase/crate.json";
// Together 4 * 1000 = 4000 tufts. To get more grass, raise the number of batches, as the size of
// one is bound by the limit noted below.
constexpr int kGrassBatches = 4;
constexpr int kGrassPerBatch = 1000;  // within the renderer's instances per call
// The count the scene opens with, given to both the slider and the spawner so that they agree.
constexpr int kStartCrates = 200;
constexpr float kPi = 3.14159265f;

MaterialRef look(const char* name, Color color) {
    return std::make_shared<engine::Material>(name, engine::ShaderKind::Lit, color);
}

// Position and scale are local, so without a parent they are world values. The scale sits on the
// object itself and would stretch children put under it, which is why the moving groups below use
// an unscaled parent.
SceneObject* shape(Runtime& rt, const char* name, PrimitiveType type, Vec3 position, Vec3 scale,
                   MaterialRef material, engine::Transform* parent = nullptr) {
    SceneObject* o = rt.createObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    engine::addPrimitiveRenderer(*o, type, std::move(material));
    return o;
}

void buildStage(Runtime& rt) {
    SceneObject* cam = rt.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->farClip = 200;
    cam->transform().setPosition({0, 10, -14});
    cam->transform().lookAt({0, 0, 12});

    SceneObject* sun = rt.createObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    // Thousands of copies twice over would make the software renderer crawl.
    sun->addComponent<engine::Light>()->shadows = false;

    shape(rt, "Floor", PrimitiveType::Plane, {0, 0, 25}, {6, 1, 8},
          look("Soil", {0.42f, 0.36f, 0.25f, 1}));
}

// Grass tufts scattered in batches of their own, each drawn in one call.
void buildGrass(MeshCreatorManager& manager) {
    auto blade = std::make_shared<engine::Mesh>(engine::makeBox({0.08f, 0.6f, 0.08f}));
    blade->name = "GrassBlade";
    const MaterialRef green = look("Grass", {0.28f, 0.62f, 0.2f, 1});
    // A fixed seed gives the same field on each run. The batches draw from this one generator in
    // turn, so changing a batch also shifts the ones after it.
    XorShift32 rnd(4242);
    // Maps a fraction onto a range: 0.5 between -4 and 40 gives -4 + 44 * 0.5 = 18.
    auto spread = [&rnd](float lo, float hi) { return lo + (hi - lo) * rnd.NextFloat(); };

    std::vector<MeshItem> items(kGrassBatches);
    for (MeshItem& item : items) {
        item.mesh = blade;
        item.mat = {green};
        // Setting the lowest bit keeps the seed from being zero, a state a xorshift generator can
        // never leave. A drawn state of 6, for instance, becomes 7.
        item.seed = static_cast<int>(rnd.NextState() | 1u);
        item.randomSize = {0.6f, 1.4f};
        item.randomRotation = {12, 360, 12};
        for (int i = 0; i < kGrassPerBatch; ++i) {
            item.positions.push_back({spread(-20, 20), 0.25f, spread(-4, 40)});
        }
    }
    // All batches go over in one call. They share the mesh and material and differ in their seeds
    // and positions.
    manager.Merge(items);
}

// Stone pillars in a ring: static copies, placed once.
void buildPillars(Runtime& rt) {
    const MaterialRef stone = look("Stone", {0.6f, 0.6f, 0.62f, 1});
    // The pillars stand 15 degrees apart on a circle of radius 16 centred at x = 0, z = 16. The
    // first is at (16, 1, 16), and the one with i = 6, a quarter turn on, at (0, 1, 32).
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 24;
        SceneObject* p =
            shape(rt, "Pillar", PrimitiveType::Cylinder,
                  {16 * std::cos(a), 1, 16 + 16 * std::sin(a)}, {0.5f, 1, 0.5f}, stone);
        p->addComponent<MeshGPUInstance>()->type = MeshGPUType::Static;
        p->getComponent<MeshGPUInstance>()->customName = true;
    }
}

void buildProps(Runtime& rt) {
    // A windmill whose blades spin about its own forward axis.
    const MaterialRef wood = look("Wood", {0.55f, 0.38f, 0.22f, 1});
    shape(rt, "Mill", PrimitiveType::Cylinder, {-8, 2, 6}, {0.4f, 2, 0.4f}, wood);
    // The two crossed boxes hang from an empty object, so they turn as one and keep their own
    // sizes. It sits at the top of the mill, 0.4 in front of its axis, which keeps the blades from
    // cutting through the post.
    SceneObject* blades = rt.createObject("Blades");
    blades->transform().setPosition({-8, 4, 5.6f});
    shape(rt, "Blade", PrimitiveType::Box, {0, 0, 0}, {4, 0.4f, 0.1f}, wood, &blades->transform());
    shape(rt, "Blade", PrimitiveType::Box, {0, 0, 0}, {0.4f, 4, 0.1f}, wood, &blades->transform());
    auto* spin = blades->addComponent<RotateSelf>();
    spin->direction = engine::kForward;
    spin->aroundSelf = true;
    spin->maxSpeed = 90;
    spin->addSpeed = 0.5f;
    spin->running = true;

    // A gate swinging to and fro.
    SceneObject* gate = rt.createObject("Gate");
    // The empty object is the hinge. The panel is 2 wide and centred 1 to the side, so it spans x
    // from 0 to 2 and swings about its edge instead of its middle.
    gate->transform().setPosition({8, 0, 6});
    shape(rt, "Panel", PrimitiveType::Box, {1, 1, 0}, {2, 2, 0.15f}, wood, &gate->transform());
    gate->addComponent<RoataionYoYo>()->YoYo({0, 70, 0}, {0, -70, 0}, 1.5f);

    // Coins bobbing and turning.
    const MaterialRef gold = look("Gold", {0.95f, 0.78f, 0.2f, 1});
    // Six coins stand 2 apart, from x = -5 to x = 5. The second value given to Set rises from 1 to
    // 2.5 along the row, so it differs for each coin.
    for (int i = 0; i < 6; ++i) {
        SceneObject* coin =
            shape(rt, "Coin", PrimitiveType::Cylinder, {-5 + 2.0f * static_cast<float>(i), 1.2f, 2},
                  {0.8f, 0.05f, 0.8f}, gold);
        // Stands the flat cylinder on its edge, so a face rather than the rim looks along Z.
        coin->transform().setEulerAngles({90, 0, 0});
        coin->addComponent<FloatingStuff>()->Set(0.4f, 1 + 0.3f * static_cast<float>(i), 90);
    }
}

// A cart riding a closed loop round the field.
void buildLoop(Runtime& rt) {
    SceneObject* track = rt.createObject("Loop");
    auto* path = track->addComponent<engine::BezierPathComponent>();
    std::vector<Vec3> anchors;
    // Six anchors 60 degrees apart on an ellipse reaching 11 along x and 8 along z, centred at z =
    // 16. The first is (11, 0.5, 16), where the cart is placed too.
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        anchors.push_back({11 * std::cos(a), 0.5f, 16 + 8 * std::sin(a)});
    }
    path->setPoints(anchors, true);
    const MaterialRef marker = look("Marker", {0.9f, 0.3f, 0.25f, 1});
    for (const Vec3& a : anchors) shape(rt, "Anchor", PrimitiveType::Sphere, a, Vec3(0.3f), marker);

    SceneObject* cart = shape(rt, "Cart", PrimitiveType::Box, anchors[0], {0.8f, 0.6f, 1.4f},
                              look("Cart", {0.2f, 0.4f, 0.85f, 1}));
    auto* follower = cart->addComponent<PathNewFollower>();
    follower->pathComponent = path;
    // Looping matches the closed path above, so the cart carries on past the last anchor into
    // another lap.
    follower->endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    follower->speed = 4;
    follower->run = true;
}

// Creates one UI rectangle under a parent. Anchors, pivot and size are in place before the
// anchored position is set; keep that order when adding properties.
engine::ui::Rect* element(Runtime& rt, const char* name, engine::Transform& parent, Vec2 anchorMin,
                          Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject* o = rt.createObject(name, &parent);
    auto* r = o->addComponent<engine::ui::Rect>();
    r->setAnchors(anchorMin, anchorMax);
    r->pivot = pivot;
    r->sizeDelta = size;
    r->setAnchoredPosition(position);
    return r;
}

// The count slider at the bottom left, with its label above it.
std::pair<engine::ui::Slider*, engine::ui::Text*> buildUi(Runtime& rt) {
    rt.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    SceneObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    canvas->addComponent<engine::ui::CanvasScaler>()->referenceResolution = {1280, 720};
    engine::Transform& root = canvas->transform();

    engine::ui::Rect* bar =
        element(rt, "Slider", root, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {420, 28});
    bar->object().addComponent<engine::ui::Image>()->color = {0.15f, 0.15f, 0.18f, 0.85f};
    auto* slider = bar->object().addComponent<engine::ui::Slider>();
    // The fill and the handle are children of the bar, anchored to its left edge over its full
    // height. The fill starts with no width, and both are handed to the slider below.
    engine::ui::Rect* fill =
        element(rt, "Fill", bar->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    fill->object().addComponent<engine::ui::Image>()->color = {0.35f, 0.7f, 0.95f, 1};
    engine::ui::Rect* handle =
        element(rt, "Handle", bar->transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {18, 8});
    handle->object().addComponent<engine::ui::Image>()->color = {0.95f, 0.95f, 0.95f, 1};
    slider->fillRect = fill;
    slider->handleRect = handle;
    // The value is a number of crates, so fractions are ruled out, and the top of the range is
    // kMaxCrates.
    slider->setWholeNumbers(true);
    slider->setMaxValue(static_cast<float>(kMaxCrates));

    // The bar reaches from y = 30 to 58, so a label starting at 64 clears it by 6.
    engine::ui::Rect* label =
        element(rt, "Count", root, {0, 0}, {0, 0}, {0, 0}, {30, 64}, {420, 36});
    auto* text = label->object().addComponent<engine::ui::Text>();
    text->fontSize = 24;
    text->color = {1, 1, 1, 1};
    // The slider is not connected to anything yet; the caller does that once it has a spawner.
    return {slider, text};
}

}  // namespace

bool buildInstancingScene(Runtime& rt) {
    buildStage(rt);
    MeshCreatorManager* manager =
        rt.createObject("MeshCreatorManager")->addComponent<MeshCreatorManager>();
    buildGrass(*manager);
    buildPillars(rt);
    buildProps(rt);
    buildLoop(rt);
    auto [slider, text] = buildUi(rt);

    auto crate = rt.system<engine::Assets>().loadTemplate(kCrateTemplate);
    // This comes after the rest of the scene is built, so a false return here does not mean an
    // empty scene: all but the crates is in place.
    if (!crate) {
        engine::Log::error("Instancing scene: no crate template at \"" +
                           std::string(kCrateTemplate) + "\"; the crate slider does nothing");
        return false;
    }
    SceneObject* crates = rt.createObject("Crates");
    crates->transform().setPosition({-1, 0.3f, 4});
    auto* spawner = crates->addComponent<TestMultiObjects>();
    // The template, slider and label must be set before OnSliderChanged is called below.
    spawner->objectTemplate = std::move(crate);
    spawner->size = 0.5f;
    spawner->slider = slider;
    spawner->countText = text;
    // The slider is moved without notifying, then the spawner is called directly. The opening 200
    // crates thus come from one explicit call, and the handle already stands at the matching
    // value.
    slider->setValueWithoutNotify(static_cast<float>(kStartCrates));
    spawner->OnSliderChanged(static_cast<float>(kStartCrates));
    return true;
}

}  // namespace Tamsel
