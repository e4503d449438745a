#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace play {

class GameSession;

// This process's memory, in KiB: the high-water mark and what is resident now.
struct MemoryUse {
    long peakKb = 0;
    long residentKb = 0;
};
MemoryUse ProcessMemory();

// What lives in the game at one moment of a soak.
struct SoakSample {
    int levelsWon = 0;  // before this moment
    int loop = 0;       // loops of the level list begun; 1 is the first
    MemoryUse memory;
    size_t objects = 0;    // scene objects of the active and the surviving scene
    size_t handles = 0;    // live handle targets (objects, components, ...)
    size_t tweens = 0;     // waiting or running
    size_t routines = 0;   // running wait routines
    size_t listeners = 0;  // entries held by the global events and the graph event bus
};
SoakSample SampleOf(GameSession& session);
// "loop 3 after 19 levels: resident 85.2 MiB, peak 90.1 MiB; 412 objects, ..."
std::string SoakLine(const SoakSample& s);

struct SoakOptions {
    int levels = 200;
    uint32_t seed = 1;
    // Told at the start of each loop of the level list, before its first level is played.
    std::function<void(const SoakSample&)> loopBegins;
};

struct SoakReport {
    std::vector<SoakSample> loopStarts;  // one per loop, taken as its first level begins
    SoakSample end;                      // once the last level is won
    int levelsWon = 0;
    double wallSeconds = 0;
    std::string failure;              // why the soak stopped short; empty when every level was won
    std::vector<std::string> errors;  // the first error lines logged during the soak
};

// Plays that many levels with autoplay in one game from a fresh save, cycling the level
// list (each level won by its solution, then next pressed), and samples what lives in the
// game at the start of every loop: after the first loop, a leak shows as growth there.
// The console only hears of errors meanwhile.
SoakReport Soak(const SoakOptions& options);

// The loops after the first begin with exactly the same live counts.
bool CountsFlat(const SoakReport& report);

}  // namespace play
