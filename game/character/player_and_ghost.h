#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class PlayerBody;

// Pairs a character with its ghost double and plays the ghost's appearance and return.
class PlayerAndGhost : public engine::Component {
  public:
    // The character that kneels.
    engine::Handle<PlayerBody> body;
    // Its ghost; the ghost's object is inactive outside a ghost walk.
    engine::Handle<PlayerBody> ghost;

    // The ghost grows out of the kneeling body, steps forward and is steered; only while the
    // body kneels.
    void ShowMyGhost();
    // The ghost shrinks back into the body; callback runs when it has arrived.
    void HideMyGhost(std::function<void()> callback);
    bool Check(const PlayerBody* _body, const PlayerBody* _ghost) const;
};
