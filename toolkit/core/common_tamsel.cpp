/*
 * Gathers free helpers for delayed calls, cached waits and camera, file search and counting
 * tweens. The timed ones run on the current runtime's tween system, so they need a running engine,
 * whereas the clamp and the file search work without one. The wait table and the camera handle are
 * function statics that persist between calls.
 */
#include "toolkit/core/common_tamsel.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/tween/tween_system.h"

namespace Tamsel::CommonTamsel {

namespace {
engine::Runtime& runtime() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt) throw std::logic_error("CommonTamsel used without a running engine");
    return *rt;
}

// Shell-style wildcard match: "*" any run, "?" one character.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy with one fallback: star and mark remember the last "*" and where its run ends.
    // Matching "*.png" against "a.b.png", the first dot fits but "b" fails against "p", so the run
    // grows by one character at a time until ".png" lines up.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}
}  // namespace

engine::TweenHandle Invoke(float duration, std::function<void()> callback) {
    auto& tweens = runtime().system<engine::TweenSystem>();
    // The tweened value is ignored; only its duration and completion matter.
    return tweens.value(0.0f, 1.0f, duration, [](float) {}).onComplete(std::move(callback));
}

const engine::WaitSeconds& GetWait(float time) {
    // A map never moves its nodes, so returned references stay valid as more durations are added.
    static std::map<float, engine::WaitSeconds> waitDictionary;
    auto it = waitDictionary.find(time);
    if (it == waitDictionary.end())
        it = waitDictionary.emplace(time, engine::WaitSeconds(time)).first;
    return it->second;
}

engine::Camera* Camera() {
    static engine::Handle<engine::Camera> _mainCamera;
    if (!_mainCamera) _mainCamera = engine::Camera::main(runtime());
    return _mainCamera.get();
}

float MaxWide(float x, float maxWide) {
    // A maxWide of 3 keeps x within -1.5 and 1.5. It must not be negative, since std::clamp is
    // undefined when the lower bound exceeds the upper.
    return std::clamp(x, -maxWide / 2, maxWide / 2);
}

std::vector<std::string> GetFiles(const std::string& sourceFolder, const std::string& filters,
                                  bool allSubfolders) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) return out;
    size_t start = 0;
    // For "*.png|*.jpg" the passes start at 0 and 6. An empty filter still makes one pass, whose
    // empty pattern matches no file.
    while (start <= filters.size()) {
        size_t bar = filters.find('|', start);
        std::string pattern =
            filters.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        std::vector<std::string> matches;
        auto visit = [&](const fs::directory_entry& e) {
            if (e.is_regular_file() && wildcardMatch(pattern, e.path().filename().string())) {
                matches.push_back(e.path().string());
            }
        };
        if (allSubfolders) {
            for (auto& e : fs::recursive_directory_iterator(sourceFolder, ec)) visit(e);
        } else {
            for (auto& e : fs::directory_iterator(sourceFolder, ec)) visit(e);
        }
        // Directory order is unspecified, so each pattern's matches are sorted by path. A file
        // that fits two patterns is listed twice.
        std::sort(matches.begin(), matches.end());
        out.insert(out.end(), matches.begin(), matches.end());
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

}  // namespace Tamsel::CommonTamsel

namespace Tamsel::TamselPluginsExtensions {

engine::TweenHandle DoCount(float number, float to, float duration,
                            std::function<void(float)> update) {
    auto& tweens = engine::Runtime::current()->system<engine::TweenSystem>();
    // Both callbacks share one function object, so any state it keeps carries over from the steps
    // to the final call. It may be empty, hence the checks before calling.
    auto shared = std::make_shared<std::function<void(float)>>(std::move(update));
    return tweens
        .value(number, to, duration,
               [shared](float v) {
                   if (*shared) (*shared)(v);
               })
        .onComplete([shared, to] {
            if (*shared) (*shared)(to);
        });
}

}  // namespace Tamsel::TamselPluginsExtensions
