// The game's executable run as a person runs it: arguments it must refuse fail fast with a
// message and a non-zero exit, and a failed write is never reported as success.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the game with the arguments; its output is read back unless `output` sends it elsewhere.
Outcome run(const std::string& arguments, const std::string& output = "2>&1") {
    const fs::path data = fs::temp_directory_path() / ("command_line-" + std::to_string(getpid()));
    const std::string command = "RAGDOLL_SETTINGS_FILE=" + (data / "settings.db").string() +
                                " RAGDOLL_ANALYTICS_FILE=" + (data / "analytics.db").string() +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 " +
                                GAME_EXECUTABLE + " " + arguments + " " + output;
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        o.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(data);
    return o;
}

struct Refusal {
    const char* arguments;
    const char* says;
};

TEST(CommandLine, LevelsOutsideTheTableAreRefusedAtOnce) {
    const Refusal cases[] = {
        {"--headless --level 13", "--level 13: no such level; the level table has levels 0 to 12"},
        {"--headless --levels 12-99999", "--levels 12-99999: no such level 13"},
        {"--headless --levels 20-30", "no such level 20"},
        {"--verify --levels 11-13", "no such level 13"},
        {"--screenshot /dev/null --level 40", "--level 40: no such level"},
    };
    for (const Refusal& c : cases) {
        Outcome o = run(c.arguments);
        EXPECT_EQ(o.exitCode, 2) << c.arguments << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.arguments << "\n" << o.output;
    }
}

TEST(CommandLine, WritesThatFailExitNonZero) {
    Outcome full = run("--screenshot /dev/full --frames 2");
    EXPECT_NE(full.exitCode, 0) << full.output;
    EXPECT_NE(full.output.find("/dev/full"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("No space left on device"), std::string::npos) << full.output;

    const fs::path picture =
        fs::temp_directory_path() / ("command_line-" + std::to_string(getpid()) + ".png");
    Outcome saved = run("--screenshot " + picture.string() + " --frames 2");
    EXPECT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_GT(fs::file_size(picture), 0u);
    fs::remove(picture);

    // The results of a headless run on a full disk, the error read back.
    Outcome lost = run("--headless --level 0", "2>&1 >/dev/full");
    EXPECT_EQ(lost.exitCode, 2) << lost.output;
    EXPECT_NE(lost.output.find("could not write the output"), std::string::npos) << lost.output;
}

}  // namespace
