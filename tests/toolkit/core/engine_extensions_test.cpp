/*
 * Tests a repeating callback that is stopped through a shared cancellation source, and the loading
 * of a sprite from an image file.
 */
#include "toolkit/core/engine_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/render/image.h"

using namespace engine;
namespace TE = Tamsel::TamselExtensions;

TEST(EngineExtensions, RepeatingCallbackRunsUntilCancelled) {
    int calls = 0;
    Runtime rt;
    auto source = std::make_shared<TE::CancellationSource>();
    auto task = TE::Callback(source, 0.25f, [&] { ++calls; });
    rt.runSeconds(1.05f, 0.02f);
    // 1.05 s holds four periods of 0.25 s; the extra 0.05 s keeps the fourth clear of the end.
    EXPECT_EQ(calls, 4);
    source->Cancel();
    rt.runSeconds(1.0f, 0.02f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(*task.status, TE::CallbackStatus::Cancelled);
}

TEST(EngineExtensions, GetSpriteCoversTheWholeImageAndFailsSoftly) {
    Runtime rt;
    auto file =
        std::filesystem::temp_directory_path() / ("sprite-" + std::to_string(::getpid()) + ".png");
    Image img(8, 4, {1, 0, 0, 1});
    ASSERT_TRUE(writePng(img, file.string()));
    auto sprite = TE::GetSprite(file.string());
    // The texture is named after the file without its folder and extension.
    EXPECT_EQ(sprite.texture, file.stem().string());
    EXPECT_EQ(sprite.rect.width(), 8);
    std::filesystem::remove(file);
    // A missing file gives an empty sprite and no exception.
    EXPECT_TRUE(TE::GetSprite("/nonexistent/none.png").empty());
}
