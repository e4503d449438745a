/*
 * Reads renderer asset JSON and checks the Blit features it produces. The first test follows good
 * settings from the text into the feature and on into the pass it creates. The second feeds in
 * mistakes and checks that each is logged with its place in the file while the usable entries
 * still load.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/pipeline/renderer_asset_file.h"
#include "toolkit/services/blit.h"

using namespace engine;

namespace {

std::shared_ptr<RendererAsset> read(Runtime& rt, const char* text) {
    // Material paths in the JSON are resolved through Assets, so its root is set before reading.
    rt.system<Assets>().setRoot(TEST_ASSETS_DIR);
    // The file name given here is what appears at the start of the logged messages.
    ReadContext ctx("renderers/test.json", &rt.system<Assets>());
    return readRendererAsset(Json::parse(text), ctx);
}

TEST(BlitFile, ARendererAssetFileFillsTheSettingsAndCreatesTheFeature) {
    Runtime rt;
    auto asset = read(rt, R"({"features": [{
        "type": "Blit", "name": "Ghost", "active": false,
        "settings": {"Event": "BeforeRenderingPostProcessing",
                     "blitMaterial": "materials/ghost_vision.json",
                     "blitMaterialPassIndex": 7, "dstType": "TextureID",
                     "dstTextureId": "_Ghost", "setInverseViewMatrix": true}}]})");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->features().size(), 1u);
    auto* blit = dynamic_cast<Tamsel::Blit*>(asset->features()[0].get());
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->name, "Ghost");
    EXPECT_FALSE(blit->isActive());
    const Tamsel::BlitSettings& s = blit->settings;
    EXPECT_EQ(s.Event, RenderPassEvent::BeforeRenderingPostProcessing);
    ASSERT_NE(s.blitMaterial, nullptr);
    EXPECT_EQ(s.blitMaterial->passCount(), 2);
    // The material has two passes, so the index 7 in the file is cut down to the last valid one,
    // 1.
    EXPECT_EQ(s.blitMaterialPassIndex, 1) << "clamped when the feature was created";
    EXPECT_EQ(s.dstType, Tamsel::Target::TextureID);
    EXPECT_EQ(s.dstTextureId, "_Ghost");
    EXPECT_TRUE(s.setInverseViewMatrix);
    EXPECT_EQ(s.srcTextureId, "_CameraColorTexture") << "left alone: the default";
    ASSERT_NE(blit->blitPass, nullptr);
    // The pass gets its profiler tag from the feature's name.
    EXPECT_EQ(blit->blitPass->m_ProfilerTag, "Ghost");
    EXPECT_EQ(blit->blitPass->renderPassEvent, RenderPassEvent::BeforeRenderingPostProcessing);
}

TEST(BlitFile, BadEntriesAreReportedWithFileAndPlaceAndTheRestLoads) {
    Runtime rt;
    ScopedLogCapture log;
    auto asset = read(rt, R"({"features": [
        {"type": "Bloom"},
        {"type": "Blit", "settings": {"srcType": "Sideways", "blitMaterial": "materials/none.json"}},
        {"type": "Blit", "name": "Plain"}]})");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(log->contains(
        "renderers/test.json: /features/0/type: unknown renderer feature type \"Bloom\""));
    EXPECT_TRUE(log->contains("/features/1/settings/srcType"));
    EXPECT_TRUE(log->contains("/features/1/settings/blitMaterial"));
    // The unknown type is dropped, so loaded indices shift: features()[0] is entry 1 of the file.
    // The logged places still count entries as the file does.
    ASSERT_EQ(asset->features().size(), 2u);
    auto* kept = dynamic_cast<Tamsel::Blit*>(asset->features()[0].get());
    ASSERT_NE(kept, nullptr);
    // A value that can't be read leaves the field at its default and doesn't discard the feature.
    EXPECT_EQ(kept->settings.srcType, Tamsel::Target::CameraColor);
    EXPECT_EQ(kept->settings.blitMaterial, nullptr);
    EXPECT_EQ(asset->features()[1]->name, "Plain");
    // Without a features list nothing can be loaded, so the whole read gives null.
    EXPECT_EQ(read(rt, R"({"passes": []})"), nullptr);
    EXPECT_TRUE(log->contains("expected an object with a \"features\" list"));
}

}  // namespace
