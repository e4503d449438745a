#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The per-user folder for the app's files: $XDG_DATA_HOME/<data folder>, else
// ~/.local/share/<data folder>, the folder named by the app's identity.
std::filesystem::path userDataFolder();

// A file of the user data folder, unless the app's environment variable PREFIX_<override>
// names another path (tests point these at temporary files).
std::filesystem::path userDataFile(std::string_view fileName, std::string_view overrideVariable);

// In the browser the user data folder lives in memory and is kept in the page's IndexedDB:
// loadUserData() mounts it and starts reading it back, userDataLoaded() tells when the files
// are there, and persistUserData() writes what changed back (several calls in a row coalesce).
// On the desktop the folder is on disk: loaded at once, and persisting does nothing.
void loadUserData();
bool userDataLoaded();
void persistUserData();

}  // namespace engine
