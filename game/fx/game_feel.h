#pragma once
#include <memory>
#include <vector>

#include "engine/assets/object_template.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/handle.h"
#include "game/character/player_type.h"
#include "game/fx/game_cue.h"
#include "toolkit/core/singleton.h"
#include "toolkit/services/audio_setting.h"

class PlayerBody;
class GhostVision;

// What one cue plays: a sound, an effect (a template of particle systems that removes itself
// when done) and a shake of the view.
struct GameCueItem {
    GameCue cue = GameCue::Footstep;
    Tamsel::AudioSetting sound;
    std::shared_ptr<const engine::ObjectTemplate> effect;
    float height = 0;  // metres above the cue's place where the effect appears
    float shake = 0;   // units the view jolts by at most
    float shakeTime = 0.3f;
};

// The level's feel: plays the cues of its table where things happen. The moments that a
// character's state says (a catch, a kneel, a death...) and its footsteps are watched here
// every frame; props and actions that are not states call Play. The ghost-vision look is
// switched on while a ghost walks.
class GameFeel : public Tamsel::Singleton<GameFeel> {
  public:
    static constexpr const char* kShakeKey = "ScreenShake";

    std::vector<GameCueItem> cues;
    engine::Handle<engine::VirtualCamera> shakeCamera;
    engine::Handle<GhostVision> ghostVision;
    // Metres walked between two footsteps of the steered character.
    float stepLength = 0.9f;

    // Plays a cue at a world position through the scene's GameFeel; nothing without one.
    static void Play(GameCue cue, const engine::Vec3& position);
    // The player's screen-shake switch, in the settings store (absent or above 0 is on).
    static bool ShakeOn();

    void PlayCue(GameCue cue, const engine::Vec3& position);
    const GameCueItem* Find(GameCue cue) const;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

  private:
    struct Watched {
        engine::Handle<PlayerBody> body;
        PlayerType state = PlayerType::Alive;
        bool active = false;
        engine::Vec3 lastPosition{0};
        float walked = 0;
    };
    static Watched FirstSight(PlayerBody& body);
    // Puts the entry of each body found this frame at its index in watched_.
    void LineUp();
    void Watch(PlayerBody& body, Watched& w);
    void Footsteps(PlayerBody& body, Watched& w);

    std::vector<Watched> watched_;
    std::vector<PlayerBody*> bodies_;  // reused every frame
};
