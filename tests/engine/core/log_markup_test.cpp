/*
 * Checks the conversion of colour tags in log text to terminal escape codes, and the decision
 * whether a given file descriptor should show them. The first test is a table of text and expected
 * output; the second tries a pipe and then a pseudo terminal under different environment settings.
 */
#include "engine/core/log_markup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

using namespace engine;

TEST(LogMarkup, ColourTagsBecomeTerminalColoursAndAnythingElseStays) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    // Each pair of hex digits becomes a decimal number, so 00FF00 gives 0;255;0, and the last pair
    // of an eight-digit colour is dropped. Three digits or a non-hex digit leave both tags as
    // text, and a colour still open at the end gets a reset.
    const Case cases[] = {
        {"Game End : <color=#00FF00>True</color>", "Game End : \x1b[38;2;0;255;0mTrue\x1b[0m"},
        {"<color=#ff000080>half red</color>", "\x1b[38;2;255;0;0mhalf red\x1b[0m"},
        // An inner colour gives way to the outer one, not to none.
        {"<color=#00FFFF>a <color=#00FF00>b</color> c</color>",
         "\x1b[38;2;0;255;255ma \x1b[38;2;0;255;0mb\x1b[38;2;0;255;255m c\x1b[0m"},
        {"<color=#0F0>short</color>", "<color=#0F0>short</color>"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>"},
        {"a stray </color> and <b>bold</b>", "a stray </color> and <b>bold</b>"},
        {"<color=#FF0000>never closed", "\x1b[38;2;255;0;0mnever closed\x1b[0m"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(markupToTerminalColours(c.markup), c.shown) << c.markup;
}

TEST(LogMarkup, OnlyATerminalShowsColourAPipeGetsTheTextAsWritten) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_FALSE(consoleShowsColour(pipeEnds[1]));
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    // A pseudo terminal stands in for a real one, so the test also works when its own output is
    // redirected; O_NOCTTY keeps it from becoming the controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo terminal here";
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    const char* term = std::getenv("TERM");
    // Copied because the calls to setenv below may invalidate the pointer from getenv.
    std::string saved = term ? term : "";
    setenv("TERM", "xterm-256color", 1);
    unsetenv("NO_COLOR");
    EXPECT_TRUE(consoleShowsColour(terminal));
    setenv("NO_COLOR", "1", 1);
    EXPECT_FALSE(consoleShowsColour(terminal));
    unsetenv("NO_COLOR");
    setenv("TERM", "dumb", 1);
    EXPECT_FALSE(consoleShowsColour(terminal));
    if (term)
        setenv("TERM", saved.c_str(), 1);
    else
        unsetenv("TERM");
    close(terminal);
    close(master);
}
