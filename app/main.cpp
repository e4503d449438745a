#include <cstdio>

#include "engine/assets/scene_build_list.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

int main() {
    engine::Runtime runtime;
    // The scenes come from the asset folder's build list; the first one is the game.
    if (!engine::installSceneBuildList(runtime)) return 1;
    runtime.loadSceneNow(0);
    runtime.runFrames(3, 1.0f / 60.0f);
    return 0;
}
