// Tandrel on a terminal taller and wider than its 80x25 screens: the terminal
// scrolls where the screen record scrolls, so that a line edited after the
// dialogue went past row 25 is edited where it stands, nothing is written
// over earlier lines, and a redraw shows what the terminal showed.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "pty_program.h"
#include "screen.h"
#include "startchild.h"
#include "tempdir.h"

namespace {

using namespace ptytest;

/// What an 80x25 terminal shows of `output`, padded with empty rows to `rows`:
/// what a larger terminal must show too.
std::vector<std::string> asonscreen(std::string_view output, int rows) {
    std::vector<std::string> wanted = rowsof(output, 80, 25);
    wanted.resize(static_cast<std::size_t>(rows));
    return wanted;
}

/// Reads the output until nothing more comes for a while.
void settle(PtyProgram& program) {
    while (program.drain(200ms)) {
    }
}

TEST(TallTerminal, ScrollsWithTheScreenSoThatNothingIsWrittenOverEarlierLines) {
    struct Case {
        const char* what;
        int columns, rows;          ///< the terminal's size at the start
        int tallcolumns, tallrows;  ///< its size while the cut is asked for
    };
    const Case cases[] = {
        {"started at 120x40", 120, 40, 120, 40},
        {"80x25 resized to 120x40", 80, 25, 120, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        tmp.patterned("My Holiday Video.mp4", 200000);
        tmp.dir("out");
        PtyProgram program(freshsettings(), {}, c.columns, c.rows);
        ASSERT_TRUE(program.next("Make your choice: "));
        program.send("1");
        ASSERT_TRUE(program.next("Make your choice: "));
        settle(program);
        std::size_t since = 0;  // where the output of the terminal's last size begins
        if (c.columns != c.tallcolumns || c.rows != c.tallrows) {
            since = program.output().size();
            program.resize(c.tallcolumns, c.tallrows);
            ASSERT_TRUE(program.until(
                [&] {
                    return joined(rowsof(program.output().substr(since), 80, 25))
                               .find("ESC to cancel") != std::string::npos;
                },
                5s));
            settle(program);
        }
        program.send("2");
        ASSERT_TRUE(program.next("Source (<<ENTER>> to escape): "));
        program.send((tmp / "My Holiday Video.mp4").string() + "\r");
        ASSERT_TRUE(program.next("Make your choice: "));
        program.send("2");
        ASSERT_TRUE(program.next("Make your choice: "));
        program.send("1");
        ASSERT_TRUE(program.next("bytes: "));
        program.send("70000\r");
        ASSERT_TRUE(program.next("(Y/n) "));
        program.send("n");
        ASSERT_TRUE(program.next("Make your choice: "));
        program.send("2");
        ASSERT_TRUE(program.next("to escape): "));
        // A character of two bytes typed and taken back: the backspace goes
        // to where the record says the character stands.
        const std::string dir = tmp.path().string() + "/o";
        program.send(dir + "\xC3\xBCt");
        ASSERT_TRUE(program.next("\xC3\xBCt"));
        program.send("\x7f\x7f");
        settle(program);
        program.send("ut\r");
        ASSERT_TRUE(program.next("Push <<Enter>>")) << program.output();
        settle(program);
        EXPECT_TRUE(fs::exists(tmp / "out" / "My Holiday Video.pr3"));

        const std::string tall = program.output().substr(since);
        const auto shown = rowsof(tall, c.tallcolumns, c.tallrows);
        const auto wanted = asonscreen(tall, c.tallrows);
        EXPECT_EQ(shown, wanted) << "the terminal shows:\n"
                                 << joined(shown) << "the screen holds:\n"
                                 << joined(wanted);
        EXPECT_NE(joined(shown).find("Give FULL path and name of the directory (without last "
                                     "\"\\\" )\n"),
                  std::string::npos)
            << joined(shown);
        EXPECT_NE(joined(shown).find("\n" + dir + "ut\n"), std::string::npos) << joined(shown);

        // Larger still: the redraw shows what was there, nothing more.
        const std::size_t resized = program.output().size();
        program.resize(c.tallcolumns + 10, c.tallrows + 5);
        std::vector<std::string> redrawn;
        std::vector<std::string> before = shown;
        before.resize(static_cast<std::size_t>(c.tallrows + 5));
        EXPECT_TRUE(program.until(
            [&] {
                redrawn =
                    rowsof(program.output().substr(resized), c.tallcolumns + 10, c.tallrows + 5);
                return redrawn == before;
            },
            5s))
            << "redrawn:\n"
            << joined(redrawn) << "before:\n"
            << joined(before);
        program.send("\r");
        ASSERT_TRUE(program.next("Make your choice: "));
        program.send("3");
        EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
    }
}

/// The last row of `screen` with anything on it, 0 for none.
int lastwritten(const Screen& screen, int rows) {
    for (int row = rows; row >= 1; --row) {
        if (!screen.row(row).empty()) {
            return row;
        }
    }
    return 0;
}

TEST(TallTerminal, EveryWayOutLetsTheWholeWindowScrollWithTheCursorWhereItWas) {
    struct Way {
        const char* what;
        void (*leave)(PtyProgram& p);
        bool (*left)(PtyProgram& p);
    };
    const Way ways[] = {
        {"Exit", [](PtyProgram& p) { p.send("3"); },
         [](PtyProgram& p) { return exitedwith(p.waitstatus(), 0); }},
        {"SIGTERM", [](PtyProgram& p) { kill(p.pid(), SIGTERM); },
         [](PtyProgram& p) { return killedby(p.waitstatus(), SIGTERM); }},
        {"Ctrl+Z", [](PtyProgram& p) { p.send("\x1a"); },
         [](PtyProgram& p) { return p.until([&] { return p.state() == 'T'; }, 5s); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        PtyProgram program(freshsettings(), {}, 120, 40);
        ASSERT_TRUE(program.next("Make your choice: "));
        settle(program);
        way.leave(program);
        ASSERT_TRUE(way.left(program));
        settle(program);
        Screen screen(120, 40);
        screen.feed(program.output());
        const int last = lastwritten(screen, 40);
        EXPECT_GE(screen.cursorrow(), last) << screen.dump();
        // The shell's lines after it scroll the whole window.
        std::string shell;
        for (int line = 1; line <= 40; ++line) {
            shell += "shell " + std::to_string(line) + "\r\n";
        }
        screen.feed(shell);
        EXPECT_EQ(screen.row(39), "shell 40") << screen.dump();
        EXPECT_EQ(screen.row(1), "shell 2") << screen.dump();
        if (program.state() == 'T') {
            // Continued, it draws its screen again (and confines the scrolling
            // to it, as after a resize).
            const std::size_t continued = program.output().size();
            kill(program.pid(), SIGCONT);
            ASSERT_TRUE(program.until(
                [&] {
                    return rowsof(program.output().substr(continued), 120, 40)[8] ==
                           "Make your choice:";
                },
                5s));
            program.send("3");
            EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
        }
    }
}

}  // namespace
