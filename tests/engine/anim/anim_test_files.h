/*
 * Writes small clip and controller files to a temporary folder and loads them through the engine's
 * own loader, so the tests go through the real file format. A TempFiles must live until loading is
 * done, since its destructor deletes the folder.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/controller_file.h"
#include "engine/core/runtime.h"

namespace animtest {

// A fresh folder per test for controller and clip files written inline.
class TempFiles {
  public:
    TempFiles() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for folders within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("anim_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
    }
    ~TempFiles() { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

// A clip of the given length that turns one bone about x from 0 to `degrees`.
inline std::string clipJson(const std::string& name, float length, bool loop,
                            const std::string& bone = "Bone", float degrees = 90) {
    // Two keys, at 0 and at the end, make the angle grow evenly with time: 80 degrees over 1 s
    // stands at 20 after 0.25 s.
    return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "bones": {")" + bone +
           R"(": [{"time": 0, "euler": [0, 0, 0]}, {"time": )" + std::to_string(length) +
           R"(, "euler": [)" + std::to_string(degrees) + R"(, 0, 0]}]}})";
}

inline std::shared_ptr<engine::AnimatorController> loadOrFail(const std::string& path) {
    auto r = engine::loadAnimatorController(path);
    // A load error fails the test but does not stop it, so the caller can still receive a null
    // controller.
    for (auto& e : r.errors) ADD_FAILURE() << e;
    return r.controller;
}

}  // namespace animtest
