// Arbitrary bytes as the settings store file: the store must open (setting a bad file aside),
// read and write without crashing.
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    auto path = writeFuzzFile(data, size, "settings.db");
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    {
        engine::SettingsStore store(path);
        (void)store.getInt("levelIndex");
        (void)store.getString("name");
        store.setInt("levelIndex", 3);
        (void)store.hasKey("Clearance");
    }
    // Files set aside pile up otherwise.
    for (auto& e : std::filesystem::directory_iterator(path.parent_path())) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
            std::filesystem::remove(e.path());
        }
    }
    return 0;
}
