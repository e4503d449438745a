#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/path/bezier_path_component.h"
#include "toolkit/pool/easy_pool.h"

namespace Tamsel {

// Moves its object along a Bezier path at a steady speed. A pooled follower that reaches the
// end of a path under the stop rule goes back to the pool unless a callback takes over.
class PathNewFollower : public engine::Component, public IEasyPool {
  public:
    engine::Handle<engine::BezierPathComponent> pathComponent;
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    float speed = 5;  // units per second
    bool run = false;
    // Called every frame the follower stands at the end of a path under the stop rule.
    std::function<void()> callback;
    float distanceTravelled = 0;

    void onUpdate() override;

    // Listens to the path's changes while the pool has the object out.
    void OnObjectUsing() override;
    void OnObjectRecycle() override;
    // Picks up from the point of the path nearest to where the object is.
    void OnPathChanged();
    void OnStop();

  private:
    engine::Handle<engine::BezierPathComponent> listened_;
    int listener_ = 0;
    void StopListening();
};

}  // namespace Tamsel
