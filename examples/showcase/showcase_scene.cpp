/*
 * Builds the showcase entirely in code: the managers, the characters, a canvas with its widgets,
 * and last a host object whose driver and reporter are pointed at all of these. Each helper makes
 * one piece and returns the component that later steps wire up, so the order in populateShowcase
 * follows those dependencies. The entry point puts populateShowcase into the runtime's build list
 * under the scene's name and loads it from there.
 */
#include "examples/showcase/showcase_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/runtime.h"
#include "engine/graph/graph_machine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "examples/showcase/showcase_driver.h"
#include "examples/showcase/showcase_reporter.h"
#include "examples/showcase/ui_elements.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/score/score_manager.h"
#include "toolkit/score/ui_score_list_view.h"
#include "toolkit/score/user_names.h"
#include "toolkit/ui/ui_button_animate.h"
#include "toolkit/ui/ui_health_bar.h"
#include "toolkit/ui/ui_show_name.h"
#include "toolkit/ui/ui_skill_cd.h"
#include "toolkit/ui/ui_timer_view.h"

namespace Tamsel::showcase {

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;

constexpr const char* kSceneName = "showcase";
constexpr const char* kRowTemplate = "templates/showcase/score_row.json";
constexpr const char* kShowGraph = "graphs/showcase/show_page.json";
// rivalNames loops until it has this many different names, so UserNames must be able to supply at
// least as many.
constexpr int kRivals = 6;

// Pages answer "Show" with a fade, through the scene's graph.
void showsThroughGraph(SceneObject& page, engine::Assets& assets) {
    page.addComponent<ui::OpacityGroup>()->alpha = 0;
    page.addComponent<engine::graph::GraphMachine>()->graphFile =
        (assets.root() / kShowGraph).string();
}

ui::Text* label(const std::string& name, Transform& parent, const Place& place,
                const std::string& text, float size,
                ui::TextAlignment alignment = ui::TextAlignment::MiddleCenter) {
    auto* t = uiElement<ui::Text>(name, parent, place);
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = {1, 1, 1, 1};
    return t;
}

// A slider drawn as a dark track with a coloured fill that follows its value.
ui::Slider* gauge(const std::string& name, Transform& parent, const Place& place,
                  const engine::Color& fill) {
    auto* track = uiElement<ui::Image>(name, parent, place);
    track->color = {0.1f, 0.1f, 0.12f, 0.9f};
    auto* slider = track->object().addComponent<ui::Slider>();
    // The gauge is for display only: code sets its value and the pointer must not drag it.
    slider->interactable = false;
    ui::Rect* fillRect = uiFill("Fill", track->transform());
    fillRect->object().addComponent<ui::Image>()->color = fill;
    // The fill starts stretched over the whole track; from here on the slider sizes it by its
    // value.
    slider->fillRect = fillRect;
    return slider;
}

SceneObject* button(const std::string& name, Transform& parent, const Place& place,
                    const engine::Color& face) {
    auto* image = uiElement<ui::Image>(name, parent, place);
    image->color = face;
    SceneObject& o = image->object();
    o.addComponent<ui::Button>();
    o.addComponent<UIButtonAnimate>();
    // The object's name doubles as the caption, and the driver logs it too. The label's box is as
    // large as the button and centred on it.
    label("Label", o.transform(), {{0.5f, 0.5f}, {0, 0}, place.size}, name, 36);
    return &o;
}

std::vector<std::string> rivalNames() {
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < kRivals) {
        std::string n = UserNames::GetRandomName();
        // A name already taken is dropped and drawn again, because the log tells characters apart
        // by name alone.
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    }
    return names;
}

UIScoreListView* makeBoard(SceneObject& canvas, engine::Assets& assets) {
    ui::Rect* panel = uiElement("Board", canvas.transform(), {{0, 1}, {40, -200}, {500, 560}});
    auto* back = uiFill("Panel", panel->transform())->object().addComponent<ui::Image>();
    back->color = {0, 0, 0, 0.45f};
    label("Title", panel->transform(), {{0.5f, 1}, {0, -10}, {460, 60}}, "Leaderboard", 40);
    ui::Rect* rows = uiElement("Rows", panel->transform(), {{0.5f, 1}, {0, -80}, {460, 460}});
    SceneObject& o = panel->object();
    showsThroughGraph(o, assets);
    auto* view = o.addComponent<UIScoreListView>();
    view->parentTrans = &rows->transform();
    view->oneItem = assets.loadTemplate(kRowTemplate);
    view->showCount = 5;
    // Rows are 60 units high in ShowcaseRowLook, so the distance must stay above that to keep them
    // apart. Five rows at 70 need 4 * 70 + 60 = 340 of the 460 units in "Rows".
    view->distance = 70;
    return view;
}

UITimerView* makeTimer(SceneObject& canvas, engine::Assets& assets) {
    ui::Rect* box = uiElement("Timer", canvas.transform(), {{0.5f, 1}, {0, -60}, {320, 110}});
    showsThroughGraph(box->object(), assets);
    auto* timer = box->object().addComponent<UITimerView>();
    timer->text = label("Clock", box->transform(), {{0.5f, 0.5f}, {0, 0}, {320, 110}}, "00:00", 72);
    return timer;
}

UIHealthBar* makeHealthBar(SceneObject& canvas, Transform& player) {
    ui::Rect* box = uiElement("HealthBar", canvas.transform(), {{0.5f, 0}, {0, 300}, {600, 90}});
    box->object().addComponent<ui::OpacityGroup>();
    gauge("Health", box->transform(), {{0.5f, 0}, {0, 0}, {600, 36}}, {0.3f, 0.85f, 0.35f, 1});
    auto* name = box->object().addComponent<UIShowName>();
    name->nameText = label("Name", box->transform(), {{0.5f, 1}, {0, 0}, {600, 50}}, "", 34);
    name->target = &player;
    auto* bar = box->object().addComponent<UIHealthBar>();
    // Called last, when the group, the gauge and the name are in place; none of the bar's own
    // fields is set here by hand.
    bar->SetDefault();
    return bar;
}

UISkillCD* makeSkill(SceneObject& skillButton) {
    auto* cd = skillButton.addComponent<UISkillCD>();
    ui::Rect* holder =
        uiElement("Cooldown", skillButton.transform(), {{0.5f, 1}, {0, 40}, {200, 24}});
    cd->gp = holder->object().addComponent<ui::OpacityGroup>();
    // The gauge stays invisible until a cool-down begins, while the button around it remains
    // visible because the group sits on the holder alone.
    cd->gp->alpha = 0;
    cd->cdSlider =
        gauge("Gauge", holder->transform(), {{0.5f, 0.5f}, {0, 0}, {200, 24}}, {0.3f, 0.7f, 1, 1});
    // gauge() put the Image on the same object as the fill rectangle, so this lookup finds it.
    cd->fill = cd->cdSlider->fillRect->object().getComponent<ui::Image>();
    // The object must already carry a Button, as those made by button() do; the result is used
    // unchecked.
    skillButton.getComponent<ui::Button>()->onClick.add([cd] { cd->InCD(3); }, cd);
    return cd;
}

}  // namespace

void populateShowcase(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    engine::Assets& assets = rt.system<engine::Assets>();

    scene.createObject("DictPool")->addComponent<DictPool>();
    // The driver and the reporter use ScoreManager::Instance() without a null check, so the scene
    // has to contain this object.
    scene.createObject("ScoreManager")->addComponent<ScoreManager>();
    scene.createObject("EventSystem")->addComponent<ui::EventSystem>();

    SceneObject* characters = scene.createObject("Characters");
    // Characters are bare transforms with nothing to draw. The score table knows them by
    // transform, and the log by object name.
    Transform& you = scene.createObject("You", &characters->transform())->transform();
    std::vector<engine::Handle<Transform>> rivals;
    for (const std::string& n : rivalNames()) {
        rivals.emplace_back(&scene.createObject(n, &characters->transform())->transform());
    }

    SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    auto* scaler = canvas->addComponent<ui::CanvasScaler>();
    // A portrait layout: the sizes and offsets given to the helpers are in units of this 1080 by
    // 1920 canvas. The match of 0.5 weighs width and height equally when the window has another
    // shape.
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;

    UIScoreListView* board = makeBoard(*canvas, assets);
    UITimerView* timer = makeTimer(*canvas, assets);
    UIHealthBar* health = makeHealthBar(*canvas, you);
    SceneObject* skillButton = button("Skill", canvas->transform(), {{1, 0}, {-60, 80}, {200, 200}},
                                      {0.2f, 0.4f, 0.9f, 1});
    SceneObject* emoteButton = button("Emote", canvas->transform(), {{0, 0}, {60, 80}, {200, 200}},
                                      {0.85f, 0.5f, 0.15f, 1});
    UISkillCD* skill = makeSkill(*skillButton);

    SceneObject* host = scene.createObject("Showcase");
    auto* driver = host->addComponent<ShowcaseDriver>();
    driver->player = &you;
    driver->rivals = rivals;
    driver->board = board;
    driver->timer = timer;
    driver->healthBar = health;
    // The order here is the order of pressing: Skill first, then Emote, and round again. At the
    // default interval of 4 seconds each one is pressed every 8 seconds.
    driver->buttons = {skillButton, emoteButton};
    auto* reporter = host->addComponent<ShowcaseReporter>();
    // The reporter subscribes to the board and the timer in its onStart, so both must be set
    // before that runs; a handle filled in later would miss the "Show" events.
    reporter->board = board;
    reporter->timer = timer;
    reporter->healthBar = health;
    reporter->skill = skill;
}

}  // namespace Tamsel::showcase

bool buildShowcaseScene(engine::Runtime& runtime, std::string_view name) {
    if (name != Tamsel::showcase::kSceneName) return false;
    std::vector<engine::SceneEntry> list = runtime.buildList();
    // Looking the name up first means that a second call reuses the entry instead of adding a
    // duplicate.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const engine::SceneEntry& e) { return e.name == name; });
    if (it == list.end()) {
        list.push_back({std::string(name), "", Tamsel::showcase::populateShowcase});
        // push_back may move the vector's storage, so the iterator is taken afresh.
        it = std::prev(list.end());
    }
    // The index has to be worked out before the list is moved away, since the iterator refers to
    // this local copy.
    const int index = static_cast<int>(it - list.begin());
    runtime.setBuildList(std::move(list));
    runtime.loadSceneNow(index);
    return true;
}
