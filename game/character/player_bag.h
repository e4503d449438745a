#pragma once
#include "engine/core/component.h"
#include "toolkit/carry/queue_stuff.h"

// A stack of up to 20 carried things, one above the other.
class PlayerBag : public engine::Component {
  public:
    Tamsel::QueueStuff _queue{1, 1, 20};

    // Takes the thing into the next free cell; false, leaving it where it is, when full.
    bool Add(engine::Transform& stuff);
};
