#include "engine/core/log.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/render/light.h"
#include "engine/render/limb_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kBoxTriangles = 12;

// N boxes in a row in front of the camera, with no shadows so only scene calls are made.
struct Row : RenderScene {
    std::vector<SceneObject*> boxes;
    explicit Row(int n) {
        for (int i = 0; i < n; ++i) {
            boxes.push_back(shape("Box" + std::to_string(i), PrimitiveType::Box,
                                  {float(i % 10) - 4.5f, 0.5f, float(i / 10)}, Vec3(0.5f),
                                  material({1, 1, 1, 1})));
        }
    }
    const RenderStats& frame() {
        rt.frame(1.0f / 60);
        return render().lastFrameStats();
    }
};

// Two sub-meshes: a triangle each.
std::shared_ptr<Mesh> twoPartMesh() {
    auto m = std::make_shared<Mesh>("TwoParts");
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(2, 1, 0),
                   Vec3(3, 0, 0)}) {
        m->vertices.push_back({p, {0, 0, -1}, {0, 0}});
    }
    m->indices = {0, 1, 2, 3, 4, 5};
    m->subMeshes = {{0, 3}, {3, 3}};
    m->markChanged();
    return m;
}

}  // namespace

TEST(NullBackend, HeadlessFramesPrepareNothingUntilCountingIsAskedFor) {
    Runtime rt;
    SceneObject* eye = rt.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->addComponent<Camera>();
    eye->transform().setPosition({0, 4, -8});
    eye->transform().lookAt(Vec3(0));
    SceneObject* box = rt.createObject("Box");
    addPrimitiveRenderer(*box, PrimitiveType::Box, material({1, 1, 1, 1}));
    RenderSystem& render = rt.system<RenderSystem>();
    int overlayDraws = 0;
    render.addOverlay([&](Batch2D& batch, glm::ivec2) {
        ++overlayDraws;
        batch.quad({0, 0, 10, 10}, {1, 1, 1, 1});
    });

    // Idle by default: no scene collected, no overlay asked to draw, nothing counted.
    EXPECT_FALSE(render.drawsFrames());
    rt.frame(1.0f / 60);
    render.render();
    EXPECT_EQ(overlayDraws, 0);
    EXPECT_EQ(render.lastFrameStats().drawCalls, 0);

    // Counting, the same frame is prepared and counted, and stays so when a window closes
    // (the null backend comes back counting).
    for (bool windowClosed : {false, true}) {
        render.countHeadlessDraws();
        if (windowClosed) render.setBackend(nullptr);
        overlayDraws = 0;
        rt.frame(1.0f / 60);
        EXPECT_TRUE(render.drawsFrames());
        EXPECT_EQ(overlayDraws, 1);
        EXPECT_EQ(render.lastFrameStats().sceneDrawCalls, 1);
        EXPECT_EQ(render.lastFrameStats().overlayDrawCalls, 1);
    }
    render.countHeadlessDraws(false);
    overlayDraws = 0;
    rt.frame(1.0f / 60);
    EXPECT_EQ(overlayDraws, 0);
    EXPECT_EQ(render.lastFrameStats().drawCalls, 0);
}

TEST(NullBackend, CountsOneCallPerLiveVisibleRenderer) {
    Row scene(40);
    const RenderStats& all = scene.frame();
    EXPECT_STREQ(scene.render().backend().name(), "null");
    EXPECT_EQ(all.sceneDrawCalls, 40);
    EXPECT_EQ(all.triangles, 40 * kBoxTriangles);
    EXPECT_EQ(all.cameras, 1);

    // Hidden in each way a game hides things: renderer off, object off, destroyed, out of view.
    scene.boxes[0]->getComponent<MeshRenderer>()->setEnabled(false);
    scene.boxes[1]->setActive(false);
    scene.rt.destroy(scene.boxes[2]);
    scene.boxes[3]->transform().setPosition({0, 0, -30});  // behind the camera
    scene.frame();  // the destroyed one goes at the end of this frame
    const RenderStats& some = scene.frame();
    EXPECT_EQ(some.sceneDrawCalls, 36);
    EXPECT_EQ(scene.render().rendererCount(), 37);  // the one out of view is still known

    scene.boxes[0]->getComponent<MeshRenderer>()->setEnabled(true);
    scene.boxes[1]->setActive(true);
    EXPECT_EQ(scene.frame().sceneDrawCalls, 38);
}

TEST(NullBackend, SubMeshesTakeTheirMaterialSlots) {
    struct Case {
        int materials;
        int calls;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{3, 2}}) {
        Row scene(0);
        SceneObject* o = scene.rt.createObject("Parts");
        o->addComponent<MeshFilter>()->mesh = twoPartMesh();
        auto* r = o->addComponent<MeshRenderer>();
        for (int i = 0; i < c.materials; ++i) r->materials.push_back(material({1, 1, 1, 1}));
        EXPECT_EQ(scene.frame().sceneDrawCalls, c.calls) << c.materials << " materials";
    }
}

TEST(NullBackend, InstancedDrawIsOneCallForManyCopies) {
    Row scene(0);
    std::vector<Mat4> matrices;
    for (int i = 0; i < 500; ++i)
        matrices.push_back(
            trsMatrix({float(i % 20) - 10, 0, float(i / 20)}, identityQuat(), Vec3(0.3f)));
    auto box = primitiveMesh(PrimitiveType::Box);
    auto m = material({1, 0, 0, 1});

    EXPECT_TRUE(scene.render().drawMeshInstanced(box, 0, m, matrices));
    const RenderStats& s = scene.frame();
    EXPECT_EQ(s.sceneDrawCalls, 1);
    EXPECT_EQ(s.instancedDrawCalls, 1);
    EXPECT_EQ(s.instances, 500);
    EXPECT_EQ(s.triangles, 500 * kBoxTriangles);
    // Queued draws last one frame, and are redrawn by a redraw without a frame (paused).
    scene.render().render();
    EXPECT_EQ(scene.render().lastFrameStats().instances, 500);
    EXPECT_EQ(scene.frame().sceneDrawCalls, 0);

    // Past the per-call limit, or asking for a sub-mesh the mesh lacks: reported, nothing drawn.
    ScopedLogCapture log;
    std::vector<Mat4> tooMany(RenderSystem::kMaxInstancesPerCall + 1, Mat4(1));
    EXPECT_FALSE(scene.render().drawMeshInstanced(box, 0, m, tooMany));
    EXPECT_TRUE(log->contains("exceed the 1023 one call can draw"));
    EXPECT_FALSE(scene.render().drawMeshInstanced(box, 1, m, matrices));
    EXPECT_TRUE(log->contains("has no sub-mesh 1"));
    EXPECT_FALSE(scene.render().drawMeshInstanced(box, 0, nullptr, matrices));
    EXPECT_EQ(scene.frame().sceneDrawCalls, 0);
}

TEST(NullBackend, ShadowPassDrawsTheCastersAgain) {
    Row scene(6);
    scene.boxes[0]->getComponent<MeshRenderer>()->castShadows = false;
    SceneObject* sun = scene.rt.createObject("Sun");
    sun->transform().setEulerAngles({60, 20, 0});
    Light* light = sun->addComponent<Light>();

    const RenderStats& on = scene.frame();
    EXPECT_EQ(on.sceneDrawCalls, 6);
    EXPECT_EQ(on.shadowDrawCalls, 5);
    EXPECT_EQ(on.drawCalls, 11);
    light->shadows = false;
    EXPECT_EQ(scene.frame().shadowDrawCalls, 0);
}

TEST(NullBackend, CamerasWithTargetsDrawTheirOwnPass) {
    Row scene(3);
    SceneObject* c = scene.rt.createObject("Magnifier");
    c->transform().setPosition({0, 8, -12});
    c->transform().lookAt(Vec3(0));
    Camera* second = c->addComponent<Camera>();
    second->targetTexture = std::make_shared<RenderTexture>(256, 256);
    const RenderStats& s = scene.frame();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.sceneDrawCalls, 6);
    EXPECT_TRUE(scene.render().readPixels(second->targetTexture.get()).empty());
}

TEST(NullBackend, LimbsOfASkeletonAreOneDrawAndFollowTheMaterialSwitch) {
    Row scene(0);
    SceneObject* body = scene.rt.createObject("Body");
    SceneObject* hips = scene.rt.createObject("mixamorig:Hips", &body->transform());
    hips->transform().setLocalPosition({0, 1, 0});
    SceneObject* spine = scene.rt.createObject("mixamorig:Spine", &hips->transform());
    spine->transform().setLocalPosition({0, 0.3f, 0});
    SceneObject* leg = scene.rt.createObject("mixamorig:LeftUpLeg", &hips->transform());
    leg->transform().setLocalPosition({-0.1f, -0.45f, 0});
    auto* limbs = body->addComponent<LimbRenderer>();
    MaterialRef live = material({0.2f, 0.6f, 1, 1}), dead = material({0.4f, 0.4f, 0.4f, 1});
    limbs->materials = {live};

    EXPECT_EQ(scene.frame().sceneDrawCalls, 1);
    EXPECT_EQ(limbs->resolveRoot(), &hips->transform());
    // Hips to spine and to leg, as thick as the hips' limbs.
    MeshBounds b = limbs->mesh().bounds();
    EXPECT_NEAR(b.max.y, 1.3f + 0.1f, 0.01f);
    EXPECT_NEAR(b.min.y, 0.55f - 0.1f, 0.01f);
    limbs->materials = {dead};
    scene.frame();
    EXPECT_EQ(limbs->sharedMaterial(), dead.get());
    // Moving a bone moves the drawn limb.
    spine->transform().setLocalPosition({0, 0.5f, 0});
    scene.frame();
    EXPECT_NEAR(limbs->mesh().bounds().max.y, 1.5f + 0.1f, 0.01f);
}

TEST(NullBackend, OverlaysDrawTheUiAndAHeldJoystick) {
    Row scene(0);
    SceneObject* canvas = scene.rt.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    SceneObject* panel = scene.rt.createObject("Panel", &canvas->transform());
    panel->addComponent<ui::Rect>();
    panel->addComponent<ui::Image>();
    auto* stick = scene.rt.createObject("Stick")->addComponent<OnScreenJoystick>();

    EXPECT_EQ(scene.frame().overlayDrawCalls, 1);  // the panel and nothing for an idle stick
    stick->pointerDown({100, 200});
    // Shapes share one texture, so the panel and the stick's circles are still one call.
    EXPECT_EQ(scene.frame().overlayDrawCalls, 1);
    EXPECT_EQ(scene.frame().sceneDrawCalls, 0);
}
