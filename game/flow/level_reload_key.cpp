/*
 * Polls F5 each frame, runs the reload and paints its outcome into a fixed set of text lines on a
 * canvas of its own. Install builds the canvas, the lines and the component once, in the
 * persistent scene. From then on onUpdate either starts a reload and hands the result to show, or
 * advances the timer that ends in hide. shownFor_ carries the state between them: negative means
 * hidden, otherwise it is the seconds the notice has been up.
 */
#include "game/flow/level_reload_key.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace play {

namespace {

constexpr float kFontSize = 30;
constexpr float kLineHeight = 44;
const engine::Color kErrorColour{1, 0.3f, 0.25f, 1};
const engine::Color kDoneColour{0.4f, 1, 0.45f, 1};

engine::ui::Text* noticeLine(engine::Transform& canvas, int index) {
    engine::SceneObject* o =
        canvas.object().scene().createObject("ReloadLine" + std::to_string(index), &canvas);
    auto* r = o->addComponent<engine::ui::Rect>();
    r->setAnchors({0, 1}, {1, 1});
    r->pivot = {0.5f, 1};
    r->sizeDelta = {-40, kLineHeight};
    r->setAnchoredPosition({0, -20 - kLineHeight * static_cast<float>(index)});
    auto* t = o->addComponent<engine::ui::Text>();
    t->fontSize = kFontSize;
    t->alignment = engine::ui::TextAlignment::UpperLeft;
    t->raycastTarget = false;
    return t;
}

// Splits a line to fit `columns` characters, at spaces where it can.
void wrapInto(const std::string& line, size_t columns, std::vector<std::string>& out) {
    std::string rest = line;
    while (rest.size() > columns) {
        size_t cut = rest.rfind(' ', columns);
        // A space in the first half would leave a stub, so the text is cut mid-word instead: with
        // 63 columns, a last space at 20 gives a cut at 63.
        if (cut == std::string::npos || cut < columns / 2) cut = columns;
        out.push_back(rest.substr(0, cut));
        // Each pass must remove more than the four characters of indent it adds, or the loop would
        // not end; the caller's minimum of 20 columns sees to that.
        rest = "    " + rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    out.push_back(rest);
}

}  // namespace

LevelReloadKey* LevelReloadKey::Install(engine::Runtime& rt) {
    if (auto* existing = rt.findFirst<LevelReloadKey>()) return existing;
    engine::SceneObject* root = rt.persistentScene().createObject("LevelReload");
    auto* canvas = root->addComponent<engine::ui::Canvas>();
    canvas->sortingOrder = 100;  // over the game's own screens
    root->addComponent<engine::ui::CanvasScaler>()->referenceResolution = {1080, 1920};
    auto* key = root->addComponent<LevelReloadKey>();
    for (int i = 0; i < kLines; ++i) key->lines_.emplace_back(noticeLine(root->transform(), i));
    key->hide();
    return key;
}

std::vector<std::string> LevelReloadKey::shownLines() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        if (auto* t = l.get(); t && t->object().activeSelf()) out.push_back(t->text);
    }
    return out;
}

void LevelReloadKey::onUpdate() {
    if (runtime().system<engine::InputSystem>().pressedThisFrame(engine::Key::F5)) {
        last_ = ReloadCurrentLevel(runtime());
        show(last_);
    } else if (shownFor_ >= 0) {
        shownFor_ += time().unscaledDeltaTime;
        if (shownFor_ > showSeconds) hide();
    }
}

void LevelReloadKey::show(const LevelReload& r) {
    // Lines are broken to the canvas's width (its text does not wrap by itself).
    const auto* canvas = getComponent<engine::ui::Canvas>();
    const float width = canvas ? canvas->size().x : 1080;
    // A width of 1080 gives 1040 / 16.5, so 63 columns.
    const size_t columns = static_cast<size_t>(std::max(20.0f, (width - 40) / (0.55f * kFontSize)));
    std::vector<std::string> text;
    if (r.rebuilt) wrapInto("Reloaded " + r.file, columns, text);
    for (const std::string& e : r.errors) wrapInto(e, columns, text);
    if (!r.rebuilt) wrapInto("Kept the last good version of the level", columns, text);
    // With 15 wrapped lines and 12 slots, slots 0 to 10 show the first 11 and slot 11 counts the
    // other 4.
    for (size_t i = 0; i < lines_.size(); ++i) {
        engine::ui::Text* t = lines_[i].get();
        if (!t) continue;
        const bool used = i < text.size();
        t->object().setActive(used);
        if (!used) continue;
        // The last line says how many more errors there are when they do not all fit.
        t->text = (i + 1 == lines_.size() && text.size() > lines_.size())
                      ? "... and " + std::to_string(text.size() - i) + " more (see the log)"
                      : text[i];
        // A level that was rebuilt but logged errors on the way still shows in the error colour.
        t->color = r.rebuilt && r.errors.empty() ? kDoneColour : kErrorColour;
    }
    // Restarts the time on screen, so another F5 gives its notice the full showSeconds.
    shownFor_ = 0;
}

void LevelReloadKey::hide() {
    for (const auto& l : lines_) {
        if (auto* t = l.get()) t->object().setActive(false);
    }
    shownFor_ = -1;
}

}  // namespace play
