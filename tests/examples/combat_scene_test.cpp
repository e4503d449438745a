/*
 * Runs the combat scene headless for 30 simulated seconds and checks the totals it leaves behind:
 * targets spawned, pooled objects returned, sounds played and draw calls made. Nothing is steered,
 * so the gun and the spawner have to keep the fight going themselves.
 */
#include "examples/combat/combat_scene.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "examples/combat/showcase_spawner.h"
#include "toolkit/combat/single_gun.h"
#include "toolkit/pool/dict_pool.h"

namespace {

using namespace engine;

TEST(CombatShowcase, TheGunKeepsKillingWhatWalksInAndEverythingIsPooled) {
    // Seeded before the scene is built, so that building and playing draw the same random numbers
    // on each run.
    Random::seed(5);
    Log::setConsoleEnabled(false);
    ScopedLogCapture cap;
    Runtime rt;
    rt.system<Assets>().setRoot(TEST_ASSETS_DIR);
    rt.system<RenderSystem>().countHeadlessDraws();  // drawn, counted, not shown
    rt.setBuildList({{"Combat", "", [&](Scene&) { ASSERT_TRUE(Tamsel::buildCombatScene(rt)); }}});
    rt.loadSceneNow(0);

    // The peak over all 900 frames is kept, because the last frame alone may catch a quiet moment.
    int mostDraws = 0;
    for (int i = 0; i < 30 * 30; ++i) {
        rt.frame(1.0f / 30);
        mostDraws = std::max(mostDraws, int(rt.system<RenderSystem>().lastFrameStats().drawCalls));
    }
    Log::setConsoleEnabled(true);

    auto* spawner = rt.findFirst<Tamsel::ShowcaseSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_GE(spawner->spawned(), 6);  // at least three were killed and replaced
    auto* pool = Tamsel::DictPool::instance.get();
    EXPECT_GE(pool->recycle["BloodBurst"].size() + pool->recycle["BombBullet"].size(), 10u);
    int shots = 0, blasts = 0;
    for (const OneShotSound& s : rt.system<AudioSystem>().nullDevice()->played()) {
        // Each comparison adds 0 or 1, so one pass over the played sounds counts both clips.
        shots += s.clip->name() == "shot";
        blasts += s.clip->name() == "explosion";
    }
    EXPECT_GE(shots, 6);
    EXPECT_GE(blasts, 3);
    EXPECT_GT(mostDraws, 10);
    for (auto& line : cap->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
