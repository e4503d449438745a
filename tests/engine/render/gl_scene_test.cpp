/*
 * Draws small scenes through the whole renderer and judges them by single pixels of the result. A
 * test fills the fixture's scene, calls drawFrame, and finds where a world point landed with
 * pixelOf; UI is sampled at its reference coordinates, because the canvases' 320 by 240 reference
 * matches the size of the frame. Rows count down from the top of the image. Tight colour
 * tolerances go with unlit surfaces, UI and background, while lit surfaces get loose bounds or are
 * compared with each other.
 */
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/limb_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color kSky{0.55f, 0.7f, 0.85f, 1};
const Color kRed{0.9f, 0.1f, 0.1f, 1};
const Color kFloor{0.5f, 0.55f, 0.5f, 1};
const Color kBlue{0.1f, 0.2f, 0.9f, 1};

// A UI element pinned to the canvas's top-left corner, in reference pixels.
ui::Rect* topLeft(Runtime& rt, SceneObject* canvas, const std::string& name, Vec2 offset,
                  Vec2 size) {
    SceneObject* o = rt.createObject(name, &canvas->transform());
    auto* r = o->addComponent<ui::Rect>();
    // Both anchors sit on the parent's top-left corner, where y = 1 is the top. With the pivot on
    // the element's own top-left corner, the anchored position is simply the distance between the
    // two corners.
    r->setAnchors({0, 1}, {0, 1});
    r->pivot = {0, 1};
    r->sizeDelta = size;
    // Offsets count down from the top but UI y points up, hence the sign: (10, 10) becomes (10,
    // -10).
    r->setAnchoredPosition({offset.x, -offset.y});
    return r;
}

}  // namespace

TEST_F(GlSceneTest, FloorCapsuleAndUiLandWhereTheCameraAndCanvasPutThem) {
    RenderScene& s = *scene;
    s.camera->backgroundColor = kSky;
    // Centred at -0.05 and 0.1 thick, the floor has its top face at y = 0, the height at which it
    // is sampled below.
    s.shape("Floor", PrimitiveType::Box, {0, -0.05f, 0}, {20, 0.1f, 20}, material(kFloor));
    s.shape("Capsule", PrimitiveType::Capsule, {0, 1, 0}, {1, 1, 1}, material(kRed));
    SceneObject* sun = s.rt.createObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    // Without shadows, the capsule cannot darken the floor sample beside it.
    sun->addComponent<Light>()->shadows = false;

    SceneObject* canvas = s.rt.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    // Equal to the frame's size, so one reference pixel is one image pixel and the panel covers x
    // 10 to 50 and y 10 to 40.
    canvas->addComponent<ui::CanvasScaler>()->referenceResolution = {320, 240};
    topLeft(s.rt, canvas, "Panel", {10, 10}, {40, 30})->object().addComponent<ui::Image>()->color =
        kBlue;
    auto* label =
        topLeft(s.rt, canvas, "Label", {200, 5}, {110, 40})->object().addComponent<ui::Text>();
    label->text = "Level 3";
    label->fontSize = 28;
    label->color = {1, 1, 0, 1};

    Image img = drawFrame();
    // The fixed UI coordinates below hold only at this size, so the test stops here if it differs.
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 240);
    writePng(img, TEST_BINARY_DIR "/test-data/gl_scene.png");

    // Sky above the horizon, untouched by shading.
    EXPECT_LT(distance(img.pixel(160, 2), kSky), 0.02f);
    // The capsule's middle is red, lit from the front-left: mostly red, whatever the shade.
    Color mid = img.pixel(s.pixelOf({0, 1, 0}).x, s.pixelOf({0, 1, 0}).y);
    // Shading may take the capsule's red from 0.9 down to half, but green and blue must stay low,
    // which neither sky nor floor would satisfy.
    EXPECT_GT(mid.x, 0.45f);
    EXPECT_LT(mid.y, 0.2f);
    EXPECT_LT(mid.z, 0.25f);
    // The floor beside it is the floor's grey, neither sky nor red.
    glm::ivec2 f = s.pixelOf({3, 0, 0});
    Color floor = img.pixel(f.x, f.y);
    EXPECT_GT(distance(floor, kSky), 0.1f);
    // The floor's red and blue are both 0.5, whereas the sky has 0.55 against 0.85 and the capsule
    // 0.9 against 0.1.
    EXPECT_NEAR(floor.x, floor.z, 0.1f);
    EXPECT_GT(floor.y, 0.2f);
    // The panel is unlit UI: exactly its colour.
    EXPECT_LT(distance(img.pixel(30, 25), kBlue), 0.01f);
    // Ten pixels to the right of the panel's edge at x = 50, so a panel drawn too wide or shifted
    // would show.
    EXPECT_LT(distance(img.pixel(60, 25), kSky), 0.02f);
    // The label puts yellow pixels in its box and nowhere else near it.
    int yellow = 0;
    // The loops cover the label's box: x from 200 to 200 + 110, y from 5 to 5 + 40.
    for (int y = 5; y < 45; ++y) {
        for (int x = 200; x < 310; ++x) {
            Color c = img.pixel(x, y);
            // Glyph edges blend with the sky, so only strongly yellow pixels count; 60 of the
            // box's 4400 is a low bar that does not depend on exact glyph shapes.
            if (c.x > 0.8f && c.y > 0.8f && c.z < 0.3f) ++yellow;
        }
    }
    EXPECT_GT(yellow, 60);
}

TEST_F(GlSceneTest, UiSpritesCutTheirTextureAndGroupsFadeWhatIsBelowThem) {
    RenderScene& s = *scene;
    s.camera->backgroundColor = {0, 0, 0, 1};
    // Top row red, green; bottom row blue, white.
    Image pixels(2, 2);
    pixels.setPixel(0, 0, {1, 0, 0, 1});
    pixels.setPixel(1, 0, {0, 1, 0, 1});
    pixels.setPixel(0, 1, {0, 0, 1, 1});
    pixels.setPixel(1, 1, {1, 1, 1, 1});
    auto atlas = std::make_shared<Texture2D>(pixels, "atlas");
    // Keeps the four texels from bleeding into each other when each is stretched over 40 pixels.
    atlas->filter = FilterMode::Point;
    // The sprites refer to the texture by this name, so it has to be registered before the frame
    // is drawn.
    s.render().textures().add("atlas", atlas);

    SceneObject* canvas = s.rt.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::CanvasScaler>()->referenceResolution = {320, 240};
    // Sprite rectangles count texture pixels from the bottom-left: (0, 0)-(1, 1) is the blue one.
    auto* blue =
        topLeft(s.rt, canvas, "Blue", {10, 10}, {40, 40})->object().addComponent<ui::Image>();
    blue->sprite = {"atlas", {{0, 0}, {1, 1}}};
    auto* white =
        topLeft(s.rt, canvas, "White", {60, 10}, {40, 40})->object().addComponent<ui::Image>();
    // One pixel further right in the same bottom row, which is the white one.
    white->sprite = {"atlas", {{1, 0}, {2, 1}}};
    // A white panel in a half-opaque group over black reads as mid grey.
    ui::Rect* group = topLeft(s.rt, canvas, "Group", {110, 10}, {40, 40});
    group->object().addComponent<ui::OpacityGroup>()->alpha = 0.5f;
    SceneObject* faded = s.rt.createObject("Faded", &group->transform());
    auto* fadedRect = faded->addComponent<ui::Rect>();
    // Anchors spread over the whole parent with a zero sizeDelta make the child exactly as large
    // as its group, x 110 to 150 and y 10 to 50, so (130, 30) is its centre.
    fadedRect->setAnchors({0, 0}, {1, 1});
    fadedRect->sizeDelta = {0, 0};
    faded->addComponent<ui::Image>();

    Image img = drawFrame();
    EXPECT_LT(distance(img.pixel(30, 30), {0, 0, 1, 1}), 0.01f);
    EXPECT_LT(distance(img.pixel(80, 30), {1, 1, 1, 1}), 0.01f);
    // White at half opacity over black: 1 * 0.5 + 0 * 0.5 = 0.5.
    EXPECT_NEAR(img.pixel(130, 30).x, 0.5f, 0.02f);
    EXPECT_NEAR(img.pixel(130, 30).z, 0.5f, 0.02f);
}

TEST_F(GlSceneTest, ObjectsCastShadowsOnTheFloorWhenTheLightAsks) {
    for (bool shadows : {true, false}) {
        RenderScene& s = *scene;
        // Both rounds use the same scene, so the second must first remove the first one's objects;
        // otherwise the old light and block would still be drawn. In the first round there is
        // nothing to find, hence the null check.
        for (SceneObject* o : {s.rt.find("Floor"), s.rt.find("Block"), s.rt.find("Sun")}) {
            if (o) s.rt.destroyImmediate(o);
        }
        s.shape("Floor", PrimitiveType::Box, {0, -0.05f, 0}, {20, 0.1f, 20}, material(kFloor));
        // The block spans y 1 to 2, clear of the floor, so the point below it stays open to view.
        // Under a vertical light its shadow covers x from -0.5 to 0.5, leaving the sample at x =
        // 2.5 lit.
        s.shape("Block", PrimitiveType::Box, {0, 1.5f, 0}, {1, 1, 1}, material(kRed));
        SceneObject* sun = s.rt.createObject("Sun");
        sun->transform().setEulerAngles({90, 0, 0});  // straight down
        Light* light = sun->addComponent<Light>();
        light->shadows = shadows;
        light->shadowStrength = 0.8f;

        Image img = drawFrame();
        glm::ivec2 under = s.pixelOf({0, 0, 0}), open = s.pixelOf({2.5f, 0, 0});
        Color shade = img.pixel(under.x, under.y), lit = img.pixel(open.x, open.y);
        if (shadows) {
            // Comparing two samples of the same floor keeps the check independent of how bright
            // the light is.
            EXPECT_LT(shade.y, lit.y * 0.6f) << "the floor below the block is in its shadow";
        } else {
            EXPECT_NEAR(shade.y, lit.y, 0.02f) << "without shadows the floor is lit alike";
        }
    }
}

TEST_F(GlSceneTest, CameraDrawsIntoARenderTextureThatTheUiShowsUpright) {
    RenderScene& s = *scene;
    s.camera->backgroundColor = {0, 0, 0, 1};
    // A second camera sees a red ball in the upper half of its view, on green.
    s.shape("Ball", PrimitiveType::Sphere, {0, 0.6f, 0}, Vec3(0.8f),
            material(kRed, ShaderKind::Unlit));
    SceneObject* lensObject = s.rt.createObject("Lens");
    lensObject->transform().setPosition({0, 0, -3});
    Camera* lens = lensObject->addComponent<Camera>();
    lens->backgroundColor = {0, 1, 0, 1};
    lens->targetTexture = std::make_shared<RenderTexture>(64, 64);
    // The raw image further down finds the render texture by this name.
    s.render().textures().add("lens", lens->targetTexture);
    // The main camera looks away from the ball; the screen shows the lens through a raw image.
    s.camera->transform().setPosition({0, 0, 10});
    s.camera->transform().lookAt(Vec3(0, 0, 20));
    SceneObject* canvas = s.rt.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::CanvasScaler>()->referenceResolution = {320, 240};
    // Twice the texture's 64 pixels, so texture pixel (32, 16) appears at (64, 32) and (32, 60) at
    // (64, 120). Those pairs are checked below, which tells a flip in the texture from a flip on
    // the screen.
    topLeft(s.rt, canvas, "View", {0, 0}, {128, 128})
        ->object()
        .addComponent<ui::RawImage>()
        ->texture = "lens";

    Image img = drawFrame();
    // Read back only after drawFrame, which is what makes the lens camera draw into it.
    Image target = s.render().readPixels(lens->targetTexture.get());
    ASSERT_EQ(target.width, 64);
    EXPECT_GT(target.pixel(32, 16).x, 0.8f);  // ball in the upper half
    EXPECT_GT(target.pixel(32, 60).y, 0.8f);  // green below it
    EXPECT_GT(img.pixel(64, 32).x, 0.8f);     // and the same way up on the screen
    EXPECT_GT(img.pixel(64, 120).y, 0.8f);
    EXPECT_LT(img.pixel(200, 200).y, 0.1f);  // the main camera's black beside it
}

TEST_F(GlSceneTest, InstancedDrawPlacesEveryCopy) {
    RenderScene& s = *scene;
    s.camera->backgroundColor = {0, 0, 0, 1};
    std::vector<Mat4> at;
    for (float x : {-2.0f, 0.0f, 2.0f})
        at.push_back(trsMatrix({x, 0.5f, 0}, identityQuat(), Vec3(0.8f)));
    // Requested before the frame and drawn within it; no scene object stands for the copies.
    s.render().drawMeshInstanced(primitiveMesh(PrimitiveType::Box), 0,
                                 material({0, 0, 1, 1}, ShaderKind::Unlit), at);

    Image img = drawFrame();
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        glm::ivec2 p = s.pixelOf({x, 0.5f, 0});
        EXPECT_GT(img.pixel(p.x, p.y).z, 0.9f) << "copy at x=" << x;
    }
    // The copies at 0 and 2 are 0.8 wide, so they end at 0.4 and begin at 1.6; x = 1 lies in the
    // gap.
    glm::ivec2 gap = s.pixelOf({1, 0.5f, 0});
    EXPECT_LT(img.pixel(gap.x, gap.y).z, 0.1f);
    // All three copies have to go out in a single call.
    EXPECT_EQ(s.render().lastFrameStats().instancedDrawCalls, 1);
}

TEST_F(GlSceneTest, SkeletonLimbsShowTheLiveOrTheDeathMaterial) {
    RenderScene& s = *scene;
    SceneObject* hips = s.rt.createObject("mixamorig:Hips");
    hips->transform().setPosition({0, 0.8f, 0});
    SceneObject* spine = s.rt.createObject("mixamorig:Spine", &hips->transform());
    // The spine ends up at y = 0.8 + 0.6 = 1.4, so the torso sample at 1.1 is halfway between the
    // two bones.
    spine->transform().setLocalPosition({0, 0.6f, 0});
    auto* limbs = hips->addComponent<LimbRenderer>();
    MaterialRef live = material({0, 0.8f, 0, 1}, ShaderKind::Unlit),
                dead = material({0.5f, 0, 0.5f, 1}, ShaderKind::Unlit);
    limbs->materials = {live};

    glm::ivec2 torso = s.pixelOf({0, 1.1f, 0});
    EXPECT_LT(distance(drawFrame().pixel(torso.x, torso.y), live->color), 0.02f);
    // Swapped between two frames without touching the bones, so the renderer has to take its
    // materials anew for each frame.
    limbs->materials = {dead};
    EXPECT_LT(distance(drawFrame().pixel(torso.x, torso.y), dead->color), 0.02f);
}

TEST_F(GlSceneTest, TransparentSurfacesBlendOverWhatIsBehind) {
    RenderScene& s = *scene;
    s.shape("Back", PrimitiveType::Box, {0, 0.5f, 1}, Vec3(2),
            material({1, 0, 0, 1}, ShaderKind::Unlit));
    // The quad at z = -1 stands before the box, whose near face is at z = 0.
    s.shape("Glass", PrimitiveType::Quad, {0, 0.5f, -1}, Vec3(1),
            material({0, 0, 1, 0.5f}, ShaderKind::Transparent));
    glm::ivec2 p = s.pixelOf({0, 0.5f, -1});
    Color c = drawFrame().pixel(p.x, p.y);
    // An even blend would give 0.5 red and 0.5 blue; the lower bounds leave room for shading but
    // still fail if either surface hides the other.
    EXPECT_GT(c.x, 0.35f);  // red shows through
    EXPECT_GT(c.z, 0.1f);   // tinted blue
}

TEST_F(GlSceneTest, AMaterialsClippingPlaneCutsAwayWhatLiesBehindIt) {
    RenderScene& s = *scene;
    s.camera->backgroundColor = kSky;
    MaterialRef cut = material(kRed, ShaderKind::Unlit);
    // Up through y = 1: the lower half of the box goes.
    cut->setVector("_Plane", Vec4(0, 1, 0, -1));
    // The box spans y 0.2 to 1.8 with its near face at z = -0.8, where both samples lie. For the
    // plane, y = 1.5 gives 1.5 - 1 = 0.5 and is kept, while y = 0.5 gives -0.5 and is cut. No
    // floor is added, so sky shows through the missing half.
    s.shape("Box", PrimitiveType::Box, {0, 1, 0}, Vec3(1.6f), cut);
    Image img = drawFrame();
    glm::ivec2 above = s.pixelOf({0, 1.5f, -0.8f});
    glm::ivec2 below = s.pixelOf({0, 0.5f, -0.8f});
    EXPECT_LT(distance(img.pixel(above.x, above.y), kRed), 0.02f);
    EXPECT_LT(distance(img.pixel(below.x, below.y), kSky), 0.02f);
}

TEST_F(GlSceneTest, FacesTowardTheCameraAreTheOnesDrawn) {
    // The light shines the way the camera looks, so the faces the camera should see are fully
    // lit and the far faces would get ambient light only.
    RenderScene& s = *scene;
    s.camera->transform().setPosition({0, 0.5f, -6});
    s.camera->transform().lookAt(Vec3(0, 0.5f, 0));
    SceneObject* sun = s.rt.createObject("Sun");
    sun->transform().setForward(kForward);
    sun->addComponent<Light>()->shadows = false;
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder}) {
        SceneObject* o =
            s.shape(primitiveName(t), t, {0, 0.5f, 0}, Vec3(1.5f), material({0.5f, 0.5f, 0.5f, 1}));
        glm::ivec2 p = s.pixelOf({0, 0.5f, 0});
        // The bound is above the material's own 0.5 grey, so the face has to be brightened by the
        // light to pass.
        EXPECT_GT(drawFrame().pixel(p.x, p.y).x, 0.6f) << primitiveName(t);
        // Removed before the next round, or this shape would stand in the same place as the next
        // one.
        s.rt.destroyImmediate(o);
    }
}

TEST_F(GlSceneTest, ScreenshotIsThePngOfTheFrame) {
    RenderScene& s = *scene;
    s.shape("Capsule", PrimitiveType::Capsule, {0, 1, 0}, Vec3(1), material(kRed));
    Image frame = drawFrame();
    std::string path = TEST_BINARY_DIR "/test-data/screenshot.png";
    // Clears the result of an earlier run, so the picture read back must be the one saved now. A
    // missing file is no error here.
    std::filesystem::remove(path);
    ASSERT_TRUE(s.render().saveScreenshot(path));
    std::string error;
    Image back = readImageFile(path, &error);
    ASSERT_FALSE(back.empty()) << error;
    EXPECT_EQ(back.width, frame.width);
    EXPECT_EQ(back.height, frame.height);
    // PNG is lossless, so the saved frame must match the drawn one exactly, without a tolerance.
    EXPECT_EQ(back.pixels, frame.pixels);
}
