#include "engine/core/user_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/app_identity.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

fs::path userDataFolder() {
    const fs::path app(appIdentity().dataFolder);
    // Relative XDG paths are invalid by the XDG rules and ignored.
    if (fs::path xdg(env("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / app;
    fs::path home(env("HOME"));
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home / ".local" / "share" / app;
}

fs::path userDataFile(std::string_view fileName, std::string_view overrideVariable) {
    if (!overrideVariable.empty()) {
        if (const char* file = appEnvironment(overrideVariable)) return fs::path(file);
    }
    return userDataFolder() / fs::path(fileName);
}

#ifdef __EMSCRIPTEN__

// A failed load or write (storage refused, as in some private windows) is logged in the
// page's console; the game goes on with what it has in memory.
EM_JS(void, mountUserDataFolder, (const char* folder), {
    var dir = UTF8ToString(folder);
    var state = {loaded : false, busy : false, again : false, writes : 0};
    Module.ragdollUserData = state;
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(
        true, function(err) {
            if (err) console.error("Could not read the saved game from IndexedDB: " + err);
            state.loaded = true;
        });
});

EM_JS(int, userDataFolderLoaded, (),
      { return Module.ragdollUserData && Module.ragdollUserData.loaded ? 1 : 0; });

// One write at a time: a call during a write asks for one more after it.
EM_JS(void, writeUserDataFolder, (), {
    var state = Module.ragdollUserData;
    if (!state || !state.loaded) return;
    if (state.busy) {
        state.again = true;
        return;
    }
    var write = function() {
        state.busy = true;
        FS.syncfs(
            false, function(err) {
                if (err) console.error("Could not save the game to IndexedDB: " + err);
                state.busy = false;
                state.writes++;
                if (state.again) {
                    state.again = false;
                    write();
                }
            });
    };
    write();
});

void loadUserData() {
    mountUserDataFolder(userDataFolder().string().c_str());
}

bool userDataLoaded() {
    return userDataFolderLoaded() != 0;
}

void persistUserData() {
    writeUserDataFolder();
}

#else

void loadUserData() {}

bool userDataLoaded() {
    return true;
}

void persistUserData() {}

#endif

}  // namespace engine
