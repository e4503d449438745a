#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/play/solution.h"

namespace engine {
class Runtime;
}
class PlayerBody;

namespace play {

// Plays a solution the way a person would: it only moves the stick. Before each frame it
// works out the stick axes that walk the steered character towards the step's point,
// undoing the input driver's turn by the camera's yaw.
class Autoplay {
  public:
    explicit Autoplay(Solution solution) : solution_(std::move(solution)) {}

    // The stick for the coming frame of length dt; advances the steps it has finished.
    engine::Vec2 stickFor(engine::Runtime& rt, float dt);

    bool finished() const { return step_ >= solution_.steps.size(); }
    bool failed() const { return !failure_.empty(); }
    // "step 2 (walk to 3, 6): not there after 20 s, at 1.2, 4.0".
    const std::string& failure() const { return failure_; }
    const Solution& solution() const { return solution_; }

    // The axes that move a character along the world direction (x, z) under a camera yaw.
    static engine::Vec2 StickToward(engine::Vec2 worldDirection, float cameraYawDegrees);

  private:
    // The character being steered now (the ghost during a ghost walk), else none.
    PlayerBody* steered(engine::Runtime& rt);
    // The player's own body: the last steered body that was not a ghost.
    PlayerBody* player(engine::Runtime& rt);
    void next() {
        ++step_;
        elapsed_ = 0;
    }
    void fail(const std::string& why);

    Solution solution_;
    size_t step_ = 0;
    float elapsed_ = 0;
    engine::Handle<PlayerBody> player_;
    std::string failure_;
};

}  // namespace play
