// What a player sees and hears of the level's moments, in a window driven by SDL events: the
// bash's burst and the blast's smoke drawn where they happen, the ghost's tinted view, the
// sounds the audio layer played, and the touch screen's jump button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "game/character/player_body.h"
#include "game/fx/ghost_vision.h"
#include "game/play/gestures.h"
#include "game/play/window_play.h"
#include "tests/game/window/window_game.h"

using namespace windowtest;

namespace {

std::set<std::string> heard(engine::Runtime& rt) {
    std::set<std::string> names;
    for (const engine::OneShotSound& s : rt.system<engine::AudioSystem>().played())
        names.insert(s.clip->name());
    return names;
}

// Pixels within `radius` of a screen point that differ between the two pictures.
int ChangedAround(const engine::Image& a, const engine::Image& b, engine::Vec2 at, int radius) {
    int n = 0;
    for (int y = std::max(0, int(at.y) - radius); y < std::min(a.height, int(at.y) + radius); ++y)
        for (int x = std::max(0, int(at.x) - radius); x < std::min(a.width, int(at.x) + radius);
             ++x) {
            engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) > 0.1f) ++n;
        }
    return n;
}

// Plays a level's solution through the window until an effect of this name has run for a few
// frames, then counts the pixels it adds around where it plays: the frame drawn with it and
// drawn again without it. -1 when it never played. The run stops there.
int EffectPixels(WindowGame& game, int level, const std::string& effect) {
    int drawn = -1, age = 0;
    play::RunOptions o;
    o.lastLevel = level;
    auto through = play::ThroughWindow(game.window(), game.loop());
    o.deliver = [&](const play::FrameInput& input) {
        const bool going = through(input);
        if (drawn >= 0) return false;
        engine::SceneObject* fx = game.rt().find(effect);
        if (!fx || ++age < 4) return going;
        engine::Camera* camera = engine::Camera::main(game.rt());
        engine::Image with = game.picture();
        fx->setActive(false);
        engine::Image without = game.picture();
        fx->setActive(true);
        engine::Vec2 at;
        if (camera && camera->worldToScreen(fx->transform().position(), float(with.width),
                                            float(with.height), at))
            drawn = ChangedAround(with, without, at, 50);
        else
            drawn = 0;
        return going;
    };
    play::PlayLevels(game.session(), o);
    return drawn;
}

}  // namespace

TEST(WindowFeel, TheBashBurstsOnScreenAndIsHeard) {
    engine::ScopedLogCapture quiet;
    const int drag = LevelNamed("Drag");
    OPEN_WINDOW_GAME(game, drag);
    int pixels = EffectPixels(game, drag, "HitBurst");
    EXPECT_GT(pixels, 40) << "the hit burst around the bashed guard";
    std::set<std::string> sounds = heard(game.rt());
    for (const char* name : {"click", "footstep", "bash", "death"})
        EXPECT_TRUE(sounds.count(name)) << name;
}

TEST(WindowFeel, TheBlastFillsTheDoorwayWithSmokeFireAndDebris) {
    engine::ScopedLogCapture quiet;
    const int blast = LevelNamed("Blast");
    OPEN_WINDOW_GAME(game, blast);
    int pixels = EffectPixels(game, blast, "BlastEffect");
    EXPECT_GT(pixels, 600) << "smoke, fire and debris around the cracked wall";
    EXPECT_TRUE(heard(game.rt()).count("explosion"));
}

TEST(WindowFeel, WhileTheGhostWalksTheViewIsTintedAndItsEdgesDark) {
    engine::ScopedLogCapture quiet;
    const int level = LevelNamed("Ghost");
    OPEN_WINDOW_GAME(game, level);
    auto luminance = [](const engine::Image& p, int x, int y) {
        engine::Color c = p.pixel(x, y);
        return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    };
    float plainCorner = -1, hauntedCorner = -1;
    bool back = false;
    play::RunOptions o;
    o.lastLevel = level;
    auto through = play::ThroughWindow(game.window(), game.loop());
    o.deliver = [&](const play::FrameInput& input) {
        const bool going = through(input);
        GhostVision* vision = game.rt().findFirst<GhostVision>();
        if (!vision) return going;
        if (hauntedCorner >= 0 && !vision->GhostWalking()) {
            back = true;
            return false;  // seen both ways: the rest of the level is not needed
        }
        engine::Image p;
        if (plainCorner < 0 && !vision->GhostWalking()) {
            p = game.picture();
            plainCorner = luminance(p, 2, 2);
        } else if (hauntedCorner < 0 && vision->GhostWalking()) {
            p = game.picture();
            hauntedCorner = luminance(p, 2, 2);
        }
        return going;
    };
    play::PlayLevels(game.session(), o);
    ASSERT_GE(hauntedCorner, 0) << "the ghost never walked";
    EXPECT_LT(hauntedCorner, 0.5f * plainCorner);
    EXPECT_TRUE(back) << "the tint goes off once the ghost is back in its body";
}

TEST(WindowFeel, TheJumpButtonJumpsWhileAnotherFingerSteers) {
    engine::ScopedLogCapture quiet;
    OPEN_WINDOW_GAME(game, LevelNamed("Walk"));
    game.frames(3);
    ASSERT_TRUE(game.tap("StartPanel/PlayButton"));
    game.frames(10);
    PlayerBody* player = game.session().steered();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(game.session().shown("Hud/JumpButton"));
    // One thumb holds the stick forward...
    play::Gestures thumb(3);
    std::vector<engine::InputEvent> events;
    thumb.steer(game.rt(), {0, 1}, events);
    game.push(events);
    game.frames(10);
    const engine::Vec3 before = player->transform().position();
    float highest = before.y;
    // ...the other taps the button.
    ASSERT_TRUE(game.tap("Hud/JumpButton", 7));
    for (int i = 0; i < 20; ++i) {
        game.frames(1);
        highest = std::max(highest, player->transform().position().y);
    }
    EXPECT_GT(highest, before.y + 0.2f);
    EXPECT_LT(highest, before.y + 1.2f) << "a hop, not a leap over walls";
    EXPECT_GT(player->transform().position().z, before.z + 0.5f) << "still walking forward";
}
