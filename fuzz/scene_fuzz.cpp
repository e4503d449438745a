// Arbitrary bytes as a scene file among the shipped assets, loaded with the game's own
// components and run for a few frames: nothing may crash or hang.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/assets/scene_build_list.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace fs = std::filesystem;

namespace {
// The shipped assets, seen through links, with a folder of its own for the fuzzed scene.
fs::path assetRoot() {
    const fs::path root =
        fs::temp_directory_path() / ("ragdoll-scene-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(FUZZ_ASSETS_DIR)) {
        const fs::path link = root / entry.path().filename();
        std::error_code ec;
        if (entry.path().filename() != "scenes" && !fs::exists(link, ec))
            fs::create_directory_symlink(entry.path(), link, ec);
    }
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    static const fs::path root = assetRoot();
    std::ofstream(root / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Runtime rt;
    rt.system<engine::Assets>().setRoot(root);
    engine::installSceneLoader(rt);
    rt.setBuildList({{"fuzz", "scenes/fuzz.json", nullptr}});
    rt.loadSceneNow(0);
    rt.runFrames(3, 0.02f);
    return 0;
}
