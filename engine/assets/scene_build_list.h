#pragma once
#include <string_view>

namespace engine {

class Runtime;

// Builds scenes from their files through the runtime's asset database.
void installSceneLoader(Runtime& runtime);

// Reads the scene build list, {"scenes": ["scenes/main.json", ...]} under the asset folder,
// hands it to the runtime (each scene named after its file) and installs the scene loader.
// Entries that are not paths are reported and left out. False, with the error logged, when
// the list itself cannot be read or names no scene.
bool installSceneBuildList(Runtime& runtime, std::string_view buildListPath = "scenes/build.json");

}  // namespace engine
