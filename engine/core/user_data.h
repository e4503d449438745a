#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The per-user folder for the game's files: $XDG_DATA_HOME/ragdoll-puzzle, else
// ~/.local/share/ragdoll-puzzle.
std::filesystem::path userDataFolder();

// A file of the user data folder, unless the environment variable names another path (tests
// point these at temporary files).
std::filesystem::path userDataFile(std::string_view fileName, const char* overrideVariable);

}  // namespace engine
