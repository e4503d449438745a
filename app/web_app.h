#pragma once
#include "app/options.h"

namespace app {

// The game in a browser page: loads the saved game from the page's storage, opens the canvas
// window and hands each pass of the frame loop to the browser's animation frames. Returns at
// once; the page runs the game from then on.
int runInBrowser(const Options& options);

}  // namespace app
