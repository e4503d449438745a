#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// What ./play was asked to do.
struct Options {
    bool headless = false;                  // forced, or no display
    std::optional<int> level;               // --level N
    std::optional<int> levelFrom, levelTo;  // --levels A-B
    std::optional<unsigned> seed;           // --seed S
    std::optional<int> frames;              // --frames N
    bool resetProgress = false;
    std::string recordFile, replayFile, screenshotFile, scene;
    // An asset path ("solutions/gallery/Spikes.json"): --demo steers by it in place of the
    // levels' own solutions.
    std::string solutionFile;
    bool verify = false;
    bool demo = false;                    // the levels' solutions played in the window
    std::optional<int> soak;              // --soak N levels
    bool printSchedule = false;           // --print-schedule
    std::vector<std::string> checkFiles;  // --check FILE...
    std::string screen;                // --screen NAME: the picture (--screenshot) of that screen
    std::optional<int> width, height;  // --size WxH of the window (540x960 otherwise)
    bool help = false;
};

// Parses the command line; on a bad argument returns nothing and fills error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// Why the levels the options name lie outside a table of `count` levels; empty when they fit
// (or name none).
std::string levelRangeError(const Options& options, int count);

}  // namespace app
