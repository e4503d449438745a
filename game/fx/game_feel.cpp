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

GameFeel::Watched& GameFeel::Entry(PlayerBody& body) {
    for (Watched& w : watched_) {
        if (w.body.get() == &body) return w;
    }
    Watched& w = watched_.emplace_back();
    w.body = &body;
    w.state = body.CurrentState();
    w.active = body.object().activeInHierarchy();
    w.lastPosition = body.transform().position();
    return w;
}

void GameFeel::onUpdate() {
    std::erase_if(watched_, [](const Watched& w) { return !w.body; });
    bodies_.clear();  // findAll appends; last frame's bodies may be gone
    runtime().activeScene().findAll(bodies_, true);
    bool ghostWalking = false;
    for (PlayerBody* body : bodies_) {
        Watched& w = Entry(*body);
        Watch(*body, w);
        if (body->isGhost && w.active) ghostWalking = true;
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
