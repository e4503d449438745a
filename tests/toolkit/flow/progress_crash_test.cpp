#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "toolkit/flow/level_controller_puzzle.h"

using namespace engine;

// A process killed in the middle of many level-ups leaves the last completed index stored,
// never a torn or lost value: every write is its own committed statement.
TEST(ProgressCrashSafety, KilledMidLevelUpsKeepsACompletedIndex) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("progress-crash-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        Log::setConsoleEnabled(false);
        Runtime rt;
        rt.setSettingsStore(std::make_shared<SettingsStore>(file));
        SceneObject* o = rt.createObject("GameManager");
        Tamsel::LevelControllerPuzzle* c;
        {
            Runtime::CreationBatch batch(rt);
            c = o->addComponent<Tamsel::LevelControllerPuzzle>();
            c->deleteAll = false;
            c->remixLevel = false;
            c->loopLevel = true;
            c->passLevelOne = false;
            for (int i = 0; i < 1000; ++i) c->levelList.push_back({"L", nullptr, 0});
        }
        // Report each completed level-up to the parent, then keep going until killed.
        for (;;) {
            int index = c->LevelUp();
            if (write(pipeFd[1], &index, sizeof index) != sizeof index) _exit(2);
        }
    }
    close(pipeFd[1]);
    int last = -1, seen = 0, index = 0;
    while (seen < 40 && read(pipeFd[0], &index, sizeof index) == sizeof index) {
        last = index;
        ++seen;
    }
    kill(child, SIGKILL);
    // Drain what the child completed before it died.
    while (read(pipeFd[0], &index, sizeof index) == sizeof index) last = index;
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store(file);
    int stored = store.getInt("levelIndex", -1);
    // The child may have committed one more level-up after its last report.
    EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last " << last;
    EXPECT_GT(stored, 0);
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}
