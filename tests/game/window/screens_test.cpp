// The game's screens as a player sees them in a window, portrait and landscape: where their
// buttons and texts are, what they say, and the pause menu's settings kept across starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/transform.h"
#include "engine/render/overlay/font.h"
#include "engine/render/overlay/text_layout.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/settings_menu.h"
#include "tests/game/window/window_game.h"
#include "toolkit/services/audio_setting.h"

using namespace windowtest;
using engine::ui::Box;

namespace {

// The bounds of the pixels in the box that stand out from its most common colour (a label
// on its button), in picture pixels; empty when there are none.
Box inkBounds(const engine::Image& p, const Box& box) {
    int x0 = std::max(0, int(box.min.x)), x1 = std::min(p.width, int(box.max.x));
    int y0 = std::max(0, int(box.min.y)), y1 = std::min(p.height, int(box.max.y));
    engine::Color ground = p.pixel((x0 + x1) / 2, y0 + 2);  // the button's own colour
    Box ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            engine::Color c = p.pixel(x, y);
            if (std::abs(c.x - ground.x) + std::abs(c.y - ground.y) + std::abs(c.z - ground.z) <
                0.6f)
                continue;
            ink.min = glm::min(ink.min, engine::Vec2(x, y));
            ink.max = glm::max(ink.max, engine::Vec2(x + 1, y + 1));
        }
    }
    return ink.min.x > ink.max.x ? Box{} : ink;
}

bool inside(const Box& inner, const Box& outer, float slack = 0.5f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// Every shown text of the screens that leaves the screen or does not fit its box, named.
std::vector<std::string> textsOutOfPlace(WindowGame& game) {
    std::vector<std::string> wrong;
    engine::Runtime& rt = game.rt();
    const Box screen{{0, 0}, {float(rt.screen().width), float(rt.screen().height)}};
    engine::Font* font = engine::Font::defaultFont();
    for (engine::ui::Text* t : rt.findAll<engine::ui::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        Box box = t->rect()->screenBox();
        std::string name = t->object().name() + " \"" + t->text + "\"";
        if (!inside(box, screen)) wrong.push_back(name + " leaves the screen");
        if (!font) continue;
        float scale = t->transform().lossyScale().y;
        engine::TextMetrics m{[font](std::string_view s, float z) { return font->measure(s, z); },
                              [font](float z) { return font->lineHeight(z); }};
        engine::TextLayout l = engine::layoutText(t->text, t->fontSize * scale, box.size(),
                                                  {t->wrap, t->bestFit, t->minFontSize * scale}, m);
        bool fits = l.height() <= box.height() + 1;
        for (const auto& line : l.lines) fits = fits && line.width <= box.width() + 1;
        if (!fits) wrong.push_back(name + " does not fit its box");
    }
    return wrong;
}

// What the settings store holds for the sound switch.
bool soundOn(engine::Runtime& rt) {
    return rt.settings().getInt(Tamsel::AudioSetting::kSoundKey, 1) > 0;
}

struct Size {
    int width, height;
    const char* name;
};
const Size kSizes[] = {{360, 640, "portrait"}, {800, 450, "landscape"}};

}  // namespace

TEST(Screens, TitleHudAndResultCardSitWhereAPlayerLooksInPortraitAndLandscape) {
    engine::ScopedLogCapture log;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        OPEN_WINDOW_GAME(game, 0, size.width, size.height);
        game.frames(3);
        const float cx = size.width * 0.5f, cy = size.height * 0.5f;

        // The title: the play button's label in the middle of the screen's width and of its
        // button, the button near the middle of the height.
        Box button = game.boxOf("StartPanel/PlayButton");
        Box label = inkBounds(game.picture(), button);
        ASSERT_GT(label.width(), 10);
        EXPECT_NEAR(label.center().x, cx, 3);
        EXPECT_NEAR(label.center().y, button.center().y, 4);
        EXPECT_NEAR(button.center().y, cy, size.height * 0.05f);
        EXPECT_EQ(textsOutOfPlace(game), std::vector<std::string>{});

        // In play: the level's number at the top, on screen and drawn.
        ASSERT_TRUE(game.tap("StartPanel/PlayButton"));
        game.frames(2);
        auto* number = game.session().ui("Hud/LevelLabel")->getComponent<engine::ui::Text>();
        EXPECT_EQ(number->text, "Level 1");
        Box numberBox = game.boxOf("Hud/LevelLabel");
        EXPECT_LT(numberBox.center().y, size.height * 0.2f);
        EXPECT_GT(InkIn(game.picture(), numberBox), 50);
        EXPECT_EQ(textsOutOfPlace(game), std::vector<std::string>{});

        // The HUD's restart brings the title back; the level is then won by its solution. The
        // win card sits in the middle, its button inside it, once its fade is over.
        ASSERT_TRUE(game.tap("Hud/RestartButton"));
        game.frames(2);
        ASSERT_TRUE(game.session().shown("StartPanel/PlayButton"));
        play::RunOptions o;
        o.lastLevel = 0;
        auto got = game.play(o);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_TRUE(got[0].won) << got[0].failure;
        game.frames(30);
        Box card = game.boxOf("WinPanel/Card");
        EXPECT_NEAR(card.center().x, cx, 2);
        EXPECT_NEAR(card.center().y, cy, size.height * 0.06f);
        Box next = game.boxOf("WinPanel/NextButton");
        EXPECT_TRUE(inside(next, card));
        EXPECT_GT(InkIn(game.picture(), game.boxOf("WinPanel/NextButton")), 50);
        EXPECT_EQ(textsOutOfPlace(game), std::vector<std::string>{});
    }
}

TEST(Screens, SoundTurnedOffInThePauseMenuStaysOffAfterARestartAndANewStart) {
    engine::ScopedLogCapture log;
    play::ScratchFiles files;
    auto openMenu = [](WindowGame& game) {
        game.frames(3);
        ASSERT_TRUE(game.tap("StartPanel/PlayButton"));
        game.frames(2);
        ASSERT_TRUE(game.tap("Hud/PauseButton"));
        game.frames(1);
        ASSERT_TRUE(game.session().shown("PausePanel"));
    };
    auto toggle = [](WindowGame& game, const char* path) {
        return game.session().ui(path)->getComponent<engine::ui::Toggle>();
    };
    {
        OPEN_WINDOW_GAME(game, 0, 360, 640, files.settings);
        openMenu(game);
        EXPECT_EQ(game.rt().time().timeScale, 0);
        EXPECT_TRUE(toggle(game, "PausePanel/SoundToggle")->isOn());
        ASSERT_TRUE(game.tap("PausePanel/SoundToggle"));
        ASSERT_TRUE(game.tap("PausePanel/QualityLow"));
        EXPECT_FALSE(soundOn(game.rt()));
        EXPECT_TRUE(toggle(game, "PausePanel/QualityLow")->isOn());
        EXPECT_FALSE(toggle(game, "PausePanel/QualityHigh")->isOn());

        // Restart: the level again from its title, time running, the settings as they were.
        int loads = game.rt().sceneLoadCount();
        ASSERT_TRUE(game.tap("PausePanel/RestartButton"));
        game.frames(2);
        EXPECT_EQ(game.rt().sceneLoadCount(), loads + 1);
        EXPECT_EQ(game.rt().time().timeScale, 1);
        openMenu(game);
        EXPECT_FALSE(toggle(game, "PausePanel/SoundToggle")->isOn());
        EXPECT_TRUE(toggle(game, "PausePanel/QualityLow")->isOn());
    }
    // The program starts again on the same settings file.
    OPEN_WINDOW_GAME(again, 0, 360, 640, files.settings);
    EXPECT_FALSE(soundOn(again.rt()));
    EXPECT_EQ(again.rt().quality().level(), SettingsMenu::LevelOf(again.rt().quality(), 0));
    openMenu(again);
    EXPECT_FALSE(toggle(again, "PausePanel/SoundToggle")->isOn());
    EXPECT_TRUE(toggle(again, "PausePanel/QualityLow")->isOn());
}
