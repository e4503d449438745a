/*
 * Ties cue names to their enum values and decides which cue, if any, a change of character state
 * calls for. CueForChange goes by the new state, and looks at the old one only where the same
 * arrival can mean different things. It keeps no state of its own; the caller remembers the
 * previous one.
 */
#include "game/fx/game_cue.h"

#include "engine/assets/registrar.h"

namespace {
// A cue added to the enum needs an entry here too before it can be known by name.
const engine::EnumRegistrar<GameCue> kRegistration("GameCue", {{"Footstep", GameCue::Footstep},
                                                               {"Bash", GameCue::Bash},
                                                               {"Hammer", GameCue::Hammer},
                                                               {"Lever", GameCue::Lever},
                                                               {"Door", GameCue::Door},
                                                               {"Catch", GameCue::Catch},
                                                               {"Drop", GameCue::Drop},
                                                               {"Kneel", GameCue::Kneel},
                                                               {"Ghost", GameCue::Ghost},
                                                               {"Scare", GameCue::Scare},
                                                               {"Blast", GameCue::Blast},
                                                               {"Death", GameCue::Death},
                                                               {"Spikes", GameCue::Spikes},
                                                               {"Fall", GameCue::Fall},
                                                               {"Win", GameCue::Win},
                                                               {"Lose", GameCue::Lose},
                                                               {"Click", GameCue::Click},
                                                               {"Finish", GameCue::Finish}});
}  // namespace

std::optional<GameCue> CueForChange(PlayerType from, PlayerType to) {
    // GameFeel::Watch asks every frame with the state it saw last, so without this a lasting state
    // would repeat its cue each frame.
    if (from == to) return std::nullopt;
    switch (to) {
        case PlayerType::Dead:
            // A dragged body let go of is dead already.
            if (from == PlayerType::Dragging) return std::nullopt;
            // So Alive to Dead gives Death, while Dragging to Dead gives nothing.
            return GameCue::Death;
        case PlayerType::Catching:
            return GameCue::Catch;
        case PlayerType::OpenRocker:
            return GameCue::Lever;
        case PlayerType::Kneel:
            return GameCue::Kneel;
        case PlayerType::Scare:
            return GameCue::Scare;
        case PlayerType::Alive:
            // Letting go of a body; every other way back to walking is quiet.
            if (from == PlayerType::Catching) return GameCue::Drop;
            return std::nullopt;
        default:
            // States without a case, such as HoldBomb and HoldHammer, are entered silently, and so
            // is a newly added one until it gets a case.
            return std::nullopt;
    }
}
