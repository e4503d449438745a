#pragma once
#include <optional>

#include "game/character/player_type.h"

// The moments of a level that are heard and seen: each has a sound, and may have an effect
// and a screen shake, set in the scene's GameFeel table.
enum class GameCue {
    Footstep,
    Bash,
    Hammer,
    Lever,
    Door,
    Catch,
    Drop,
    Kneel,
    Ghost,
    Scare,
    Blast,
    Death,
    Spikes,
    Fall,
    Win,
    Lose,
    Click,
    Finish,
};

// The cue a character's change of state makes heard, if any. A player's character and a
// computer-driven one say the same; a ghost says nothing of its own.
std::optional<GameCue> CueForChange(PlayerType from, PlayerType to);
