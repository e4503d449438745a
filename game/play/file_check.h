#pragma once
#include <string>
#include <vector>

namespace play {

// What ./play --check found in one file.
struct FileCheck {
    std::string file;                 // as given
    std::vector<std::string> errors;  // every error line; empty when the file is sound
};

// Loads each file as what it is, without playing: scenes (under scenes/), graphs
// (*.graph.json), animator controllers (*.controller.json), otherwise level and object
// templates, which are also instantiated once so that references to missing components show.
// Files are asset paths ("levels/01_walk.json") or paths inside the asset folder.
std::vector<FileCheck> CheckFiles(const std::vector<std::string>& files);

}  // namespace play
