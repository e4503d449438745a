#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum_info.h"
#include "engine/core/runtime.h"
#include "engine/routine/routine_waits.h"
#include "engine/tween/tween_system.h"
#include "toolkit/state/state_registry.h"

namespace engine {
class Camera;
}

namespace Tamsel::CommonTamsel {

// Calls callback once after duration seconds of game time: a timed tween with a completion.
// Killing the handle before then cancels the call.
engine::TweenHandle Invoke(float duration, std::function<void()> callback);

// One shared wait object per exact duration, kept for the process lifetime.
const engine::WaitSeconds& GetWait(float time);

// The cached main camera, refilled when empty or destroyed.
engine::Camera* Camera();

// The object's component of type T, added when it has none.
template <class T>
T* SetComponent(engine::SceneObject& object) {
    if (T* t = object.getComponent<T>()) return t;
    return object.addComponent<T>();
}
template <class T>
T* SetComponent(engine::Component& c) {
    return SetComponent<T>(c.object());
}

// x clamped to [-maxWide / 2, maxWide / 2].
float MaxWide(float x, float maxWide = 1);

// Files under sourceFolder matching each "|"-separated pattern ("*.png|*.jpg"), pattern by
// pattern.
std::vector<std::string> GetFiles(const std::string& sourceFolder, const std::string& filters,
                                  bool allSubfolders = true);

// The class registries the state binding looks names up in: the game's and the toolkit's.
inline StateRegistry& LoadCheck() {
    return StateRegistry::game();
}
inline StateRegistry& LoadTools() {
    return StateRegistry::toolkit();
}

template <class E, class M>
std::map<std::string, M> ToDictionary() {
    std::map<std::string, M> out;
    for (const auto& e : engine::EnumInfo<E>::values) out.emplace(std::string(e.name), M{});
    return out;
}

// Editor-only asset searches: nothing exists at run time.
template <class T>
std::shared_ptr<T> GetSettingSingle(const std::string&, bool = true) {
    return nullptr;
}
inline std::string GetSettingPath(const std::string&, bool = true) {
    return {};
}

}  // namespace Tamsel::CommonTamsel

namespace Tamsel::TamselPluginsExtensions {

inline void CallLater(std::function<void()> func, float time = 0.5f) {
    CommonTamsel::Invoke(time, std::move(func));
}

// Counts from number to `to`; update gets every value and finally exactly `to`.
engine::TweenHandle DoCount(float number, float to, float duration = 0.25f,
                            std::function<void(float)> update = {});

}  // namespace Tamsel::TamselPluginsExtensions
