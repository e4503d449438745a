#include "engine/core/user_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace engine
