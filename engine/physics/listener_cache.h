#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// The components of one object that may want contact notifications: all but the engine's
// own physics components, which never do. Most physics objects have none, and the contact
// dispatch then skips them without building anything. The list is refreshed when the
// object's components change (their count, or which one is last, differs).
class ListenerCache {
  public:
    const std::vector<Component*>& of(const SceneObject& object);

  private:
    size_t count_ = SIZE_MAX;
    uint32_t lastIndex_ = 0;
    uint32_t lastGeneration_ = 0;
    std::vector<Component*> listeners_;
};

}  // namespace engine
