/*
 * Checks props that change what is seen: a random material swap, a magnifying camera that draws
 * into a texture, and a slider that sets how many copies stand in a grid. The first two are
 * configured through their fields and take effect when a frame runs, so the fields are set before
 * it. The copies are instead updated within the slider call itself.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/props/magnifying_glass.h"
#include "toolkit/props/random_materials.h"
#include "toolkit/props/test_multi_objects.h"

using namespace engine;
using namespace Tamsel;

namespace {

MaterialRef material(const std::string& name) {
    return std::make_shared<Material>(name);
}

}  // namespace

TEST(RandomMaterals, ReplacesOnlyAValidSlotWithOneOfItsMaterials) {
    struct Case {
        int index;
        bool empty;
        bool changes;
    };
    // The renderer has two slots, so 0 and 1 are valid, 2 is just past the end and -1 lies below
    // the start. The last row has a valid slot but nothing to put in it.
    const Case cases[] = {{0, false, true},
                          {1, false, true},
                          {2, false, false},
                          {-1, false, false},
                          {1, true, false}};
    const MaterialRef base0 = material("base0"), base1 = material("base1");
    const std::vector<MaterialRef> looks = {material("red"), material("blue"), material("green")};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "index " << c.index << (c.empty ? " without looks" : ""));
        Runtime rt;
        ScopedLogCapture cap;
        SceneObject* o = rt.createObject("Pot");
        auto* r = o->addComponent<MeshRenderer>();
        r->materials = {base0, base1};
        auto* random = o->addComponent<RandomMaterals>();
        random->renderer = r;
        random->index = c.index;
        if (!c.empty) random->materials = looks;
        rt.frame(0.02f);

        // The list must keep its length, so an index of 2 may not grow it.
        ASSERT_EQ(r->materials.size(), 2u);
        for (int slot = 0; slot < 2; ++slot) {
            const MaterialRef& m = r->materials[static_cast<size_t>(slot)];
            const MaterialRef& base = slot == 0 ? base0 : base1;
            if (c.changes && slot == c.index) {
                // The choice is random, so the test accepts whichever look was picked.
                EXPECT_NE(std::find(looks.begin(), looks.end(), m), looks.end());
            } else {
                EXPECT_EQ(m, base);
            }
        }
        // The message belongs to the empty list alone; a bad index leaves the materials unchanged
        // without this message.
        EXPECT_EQ(cap->contains("no materials to choose from"), c.empty);
    }
}

TEST(MagnifyingGlass, ItsCameraDrawsOrthographicallyIntoATextureTheImageShows) {
    Runtime rt;
    rt.system<RenderSystem>().countHeadlessDraws();
    SceneObject* main = rt.createObject("Main Camera");
    main->setTag("MainCamera");
    main->addComponent<Camera>();
    Camera* lens = rt.createObject("Lens")->addComponent<Camera>();
    auto* image = rt.createObject("Picture")->addComponent<ui::RawImage>();
    auto* glass = rt.createObject("Glass")->addComponent<MagnifyingGlass>();
    glass->size = 1.5f;
    glass->c = lens;
    glass->image = image;
    rt.frame(0.02f);

    EXPECT_TRUE(lens->orthographic);
    EXPECT_EQ(lens->orthographicSize, 1.5f);
    ASSERT_TRUE(glass->renderTexture);
    EXPECT_EQ(glass->renderTexture->width(), 256);
    EXPECT_EQ(glass->renderTexture->height(), 256);
    EXPECT_EQ(glass->renderTexture->depthBits(), 16);
    EXPECT_EQ(lens->targetTexture, glass->renderTexture);
    TextureLibrary& textures = rt.system<RenderSystem>().textures();
    // The image holds the texture's name rather than the texture, so the name has to resolve
    // through the library to the one the lens draws into.
    EXPECT_EQ(textures.find(image->texture), glass->renderTexture);
    rt.frame(0.02f);
    // Both the main camera and the lens count in this frame, so drawing into the texture does not
    // replace the normal view.
    EXPECT_EQ(rt.system<RenderSystem>().lastFrameStats().cameras, 2);

    // The name is copied before the glass goes, as it is needed for the lookup afterwards.
    const std::string name = image->texture;
    // Destroying the glass must also end the texture's entry in the library. The glass pointer is
    // invalid from here on.
    rt.destroyImmediate(&glass->object());
    ScopedLogCapture quiet;
    EXPECT_EQ(textures.find(name), nullptr);
}

TEST(TestMultiObjects, TheSliderSetsHowManyCopiesStandInTheGrid) {
    Runtime rt;
    auto tmpl = rt.system<Assets>().templateFromText(R"({"name": "Dummy"})", "dummy");
    auto* slider = rt.createObject("Slider")->addComponent<ui::Slider>();
    slider->setMaxValue(100);
    auto* text = rt.createObject("Count")->addComponent<ui::Text>();
    auto* spawner = rt.createObject("Spawner")->addComponent<TestMultiObjects>();
    spawner->objectTemplate = tmpl;
    spawner->slider = slider;
    spawner->countText = text;
    spawner->size = 2;
    rt.frame(0.02f);

    auto active = [&] {
        int n = 0;
        // The handle is tested before it is followed, so a copy that no longer exists counts as 0
        // instead of being dereferenced.
        for (auto& h : spawner->allPlayers) n += h && h->activeSelf();
        return n;
    };
    // No frame runs between this call and the checks, so the ten copies must be made and the text
    // updated before it returns.
    slider->setValue(10);
    ASSERT_EQ(spawner->allPlayers.size(), 10u);
    EXPECT_EQ(active(), 10);
    EXPECT_EQ(text->text, "Total: 10");
    for (size_t i = 0; i < 10; ++i) {
        Transform& t = spawner->allPlayers[i]->transform();
        EXPECT_EQ(t.parent(), &spawner->transform());
        // Rows hold five copies, spaced by size. Copy 7 stands at x = 2 * (7 % 5) = 4 and z = 2 *
        // (7 / 5) = 2; the integer division gives the row.
        EXPECT_EQ(t.localPosition(), Vec3(2.0f * float(i % 5), 0, 2.0f * float(i / 5)));
    }
    // Index 4 is the first copy hidden when the count drops to 4, so it shows later whether a
    // hidden copy is reused.
    const Handle<SceneObject> fifth = spawner->allPlayers[4];

    slider->setValue(4);
    EXPECT_EQ(spawner->count, 4);
    EXPECT_EQ(active(), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(spawner->allPlayers[i]->activeSelf());
    EXPECT_EQ(text->text, "Total: 4");

    // Rounded up; copies hidden before are shown again rather than made anew.
    slider->setValue(6.2f);
    EXPECT_EQ(spawner->count, 7);
    EXPECT_EQ(active(), 7);
    // The list keeps all ten entries: seven active ones and three still hidden.
    EXPECT_EQ(spawner->allPlayers.size(), 10u);
    EXPECT_EQ(spawner->allPlayers[4], fifth);
}

TEST(TestMultiObjects, WithoutATemplateItReportsInsteadOfSpinning) {
    Runtime rt;
    ScopedLogCapture cap;
    auto* spawner = rt.createObject("Spawner")->addComponent<TestMultiObjects>();
    // The handler is called directly, without a slider or a text, so it has to cope with both
    // being unset.
    spawner->OnSliderChanged(3);
    EXPECT_TRUE(spawner->allPlayers.empty());
    EXPECT_TRUE(cap->contains("no template to make copies of"));
}
