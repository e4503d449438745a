#include "game/fx/game_feel.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/motor/character_motor.h"
#include "engine/ui/button.h"
#include "game/character/player_body.h"
#include "game/fx/ghost_vision.h"
#include "game/movement/easy_character_controller.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/props/final_part.h"

namespace {

const auto kItem = engine::Registrar<GameCueItem>("GameCueItem")
                       .field("cue", &GameCueItem::cue)
                       .field("sound", &GameCueItem::sound)
                       .field("effect", &GameCueItem::effect)
                       .field("height", &GameCueItem::height)
                       .field("shake", &GameCueItem::shake)
                       .field("shakeTime", &GameCueItem::shakeTime);

const auto kFeel = engine::Registrar<GameFeel>("GameFeel")
                       .field("cues", &GameFeel::cues)
                       .field("shakeCamera", &GameFeel::shakeCamera)
                       .field("ghostVision", &GameFeel::ghostVision)
                       .field("stepLength", &GameFeel::stepLength);

bool Walking(PlayerType s) {
    return s == PlayerType::Alive || s == PlayerType::Catching || s == PlayerType::HoldBomb ||
           s == PlayerType::HoldHammer;
}

}  // namespace

void GameFeel::Play(GameCue cue, const engine::Vec3& position) {
    if (GameFeel* feel = Instance()) feel->PlayCue(cue, position);
}

bool GameFeel::ShakeOn() {
    engine::Runtime* rt = engine::Runtime::current();
    // A runtime without a store (a tool, a test) has the switch at its default, on.
    return !rt || !rt->hasSettingsStore() || rt->settings().getInt(kShakeKey, 1) > 0;
}

const GameCueItem* GameFeel::Find(GameCue cue) const {
    auto it = std::find_if(cues.begin(), cues.end(),
                           [cue](const GameCueItem& item) { return item.cue == cue; });
    return it == cues.end() ? nullptr : &*it;
}

void GameFeel::PlayCue(GameCue cue, const engine::Vec3& position) {
    const GameCueItem* item = Find(cue);
    if (!item) return;
    item->sound.PlayAudio(position);
    if (item->effect) {
        // The template's own turn is kept: a fountain points up however it is placed.
        if (engine::SceneObject* fx = item->effect->instantiate(runtime()))
            fx->transform().setPosition(position + engine::Vec3(0, item->height, 0));
    }
    if (item->shake > 0 && ShakeOn()) {
        engine::VirtualCamera* cam = shakeCamera.get();
        if (!cam) cam = runtime().findFirst<engine::VirtualCamera>();
        if (cam) cam->Shake(item->shake, item->shakeTime);
    }
}

void GameFeel::onCreate() {
    Singleton::onCreate();
    Tamsel::EventManager::GameWinOrFail.add(
        [this](bool win) {
            engine::Vec3 at(0);
            if (PlayerBody* p = EasyCharacterController::Instance()
                                    ? EasyCharacterController::Instance()->playerBody.get()
                                    : nullptr)
                at = p->transform().position();
            if (win) {
                // The finish bursts where the player reached it.
                if (auto* finish = runtime().findFirst<Tamsel::FinalPart>())
                    PlayCue(GameCue::Finish, finish->transform().position());
            }
            PlayCue(win ? GameCue::Win : GameCue::Lose, at);
        },
        this);
}

void GameFeel::onStart() {
    // Every button of the screens clicks audibly, whichever page it is on.
    std::vector<engine::ui::Button*> buttons;
    runtime().activeScene().findAll(buttons, true);
    for (engine::ui::Button* b : buttons) {
        engine::Handle<engine::ui::Button> button(b);
        b->onClick.add(
            [this, button] {
                if (engine::ui::Button* pressed = button.get())
                    PlayCue(GameCue::Click, pressed->transform().position());
            },
            this);
    }
}

GameFeel::Watched GameFeel::FirstSight(PlayerBody& body) {
    Watched w;
    w.body = &body;
    w.state = body.CurrentState();
    w.active = body.object().activeInHierarchy();
    w.lastPosition = body.transform().position();
    return w;
}

void GameFeel::LineUp() {
    // Nearly every frame the bodies are the ones of the last, in the same order.
    bool same = watched_.size() >= bodies_.size();
    for (size_t i = 0; same && i < bodies_.size(); ++i) same = watched_[i].body.get() == bodies_[i];
    if (same) return;
    // A body came or went: each keeps its entry, new ones get theirs; entries of bodies
    // still alive but not found now stay behind the found ones, for when they come back.
    std::vector<Watched> old;
    old.swap(watched_);
    for (PlayerBody* body : bodies_) {
        auto it = std::find_if(old.begin(), old.end(),
                               [body](const Watched& w) { return w.body.get() == body; });
        if (it == old.end()) {
            watched_.push_back(FirstSight(*body));
        } else {
            watched_.push_back(*it);
            it->body.reset();
        }
    }
    for (Watched& w : old) {
        if (w.body) watched_.push_back(w);
    }
}

void GameFeel::onUpdate() {
    bodies_.clear();  // findAll appends; last frame's bodies may be gone
    runtime().activeScene().findAll(bodies_, true);
    LineUp();
    bool ghostWalking = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PlayerBody& body = *bodies_[i];
        Watched& w = watched_[i];
        Watch(body, w);
        if (body.isGhost && w.active) ghostWalking = true;
    }
    if (GhostVision* vision = ghostVision.get(); vision && vision->GhostWalking() != ghostWalking)
        vision->SetGhostWalking(ghostWalking);
}

void GameFeel::Watch(PlayerBody& body, Watched& w) {
    const bool active = body.object().activeInHierarchy();
    const engine::Vec3 at = body.transform().position();
    if (body.isGhost) {
        // A ghost is heard when it steps out and when it goes back in.
        if (active != w.active) PlayCue(GameCue::Ghost, at);
    } else if (std::optional<GameCue> cue = CueForChange(w.state, body.CurrentState())) {
        PlayCue(*cue, at);
    }
    w.state = body.CurrentState();
    w.active = active;
    Footsteps(body, w);
}

void GameFeel::Footsteps(PlayerBody& body, Watched& w) {
    const engine::Vec3 at = body.transform().position();
    engine::Vec3 moved = at - w.lastPosition;
    w.lastPosition = at;
    EasyCharacterController* driver = EasyCharacterController::Instance();
    const bool steered = driver && driver->playerBody.get() == &body;
    // Steps are heard on the ground only, not in the air of a hop.
    engine::CharacterMotor* motor = body.motor.get();
    const bool onGround = !motor || motor->groundingStatus().isStableOnGround;
    if (!steered || body.isGhost || !onGround || !Walking(body.CurrentState())) {
        w.walked = 0;
        return;
    }
    moved.y = 0;
    // A jump across the level (a respawn) is not a stride.
    const float stride = glm::length(moved);
    if (stride > stepLength) return;
    w.walked += stride;
    if (w.walked < stepLength) return;
    w.walked -= stepLength;
    PlayCue(GameCue::Footstep, at);
}
